#pragma once
// Settings assets: JSON objects under content/assets/ whose keys are the fields a
// describe() declares (vehicle settings, ground materials). Values follow the rules
// in json_field_reader.h; a key that names no field is an error, a field the file
// leaves out keeps its value. Assets stand alone, so references must be empty.
//
// A failed load leaves every field as it was before the call.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/visitor.h"

namespace engine {

/// Reads `file` into the fields `describe` declares. On failure `error` reads
/// "<file>: field 'grip': expected a number, got \"high\"".
bool loadAsset(const std::filesystem::path& file, const std::function<void(Visitor&)>& describe,
               std::string& error);

/// The same from text; `label` starts the error.
bool loadAssetText(std::string_view jsonText, std::string_view label,
                   const std::function<void(Visitor&)>& describe, std::string& error);

/// Reads `file` into an object with its own describe().
template <Describable T>
bool loadAsset(const std::filesystem::path& file, T& asset, std::string& error) {
    return loadAsset(
        file, [&asset](Visitor& v) { asset.describe(v); }, error);
}

}  // namespace engine
