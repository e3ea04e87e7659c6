/*
 * Looks attributes up in a parsed record and copies them to the fields their table entries point
 * to, turning a missing required one into a ConfigError.
 */
#include "startup/config_record_reading.h"

#include "engine/platform/store.h"

namespace PelAdSdk {

const std::string& requiredValue(const ConfigDocument& document, const ConfigRecord& record,
                                 std::string_view name) {
    if (const std::string* value = record.find(name)) return *value;
    throw ConfigError(ConfigError::Kind::MissingAttribute,
                      document.label() + ": record " + std::to_string(record.number) +
                          " lacks the required attribute \"" + std::string(name) + "\"");
}

void applyAttribute(const ConfigDocument& document, const ConfigRecord& record,
                    const AdAttribute& attribute, engine::Store* store) {
    const std::string* value = record.find(attribute.name);
    if (!value) {
        // Called only for its throw, so the error reads the same as for a direct lookup.
        if (attribute.need == Need::Required) requiredValue(document, record, attribute.name);
        return;
    }
    *attribute.field = *value;
    // The field keeps the raw text while the store gets the number; a null store means copying
    // only.
    if (store && !attribute.storeKey.empty()) {
        store->setInt(attribute.storeKey, switchIsOn(*value) ? 1 : 0);
    }
}

}  // namespace PelAdSdk
