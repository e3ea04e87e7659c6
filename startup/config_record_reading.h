#pragma once
// Steps the two configuration readers share.

#include <string>

#include "startup/ad_attributes.h"
#include "startup/config_document.h"

namespace engine {
class Store;
}

namespace PelAdSdk {

/// The value of a required attribute; throws ConfigError naming the record and the
/// attribute when the record lacks it.
const std::string& requiredValue(const ConfigDocument& document, const ConfigRecord& record,
                                 std::string_view name);

/// Copies one attribute into its `AdIDs` field. A missing optional attribute is
/// skipped; a missing required one throws. With a store, a switch that has a store
/// key is also stored as 1 (exactly "1") or 0.
void applyAttribute(const ConfigDocument& document, const ConfigRecord& record,
                    const AdAttribute& attribute, engine::Store* store);

}  // namespace PelAdSdk
