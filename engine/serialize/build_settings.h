#pragma once
// The build settings file, content/build_settings.json:
//
//   { "scenes": ["Startup", "GUI", "GamePlay"], "catalogue": "...", ... }
//
// "scenes" is the build order (index 0 is the start-up scene): a non-empty list of
// distinct, non-empty scene names. Every other key is kept in `document` for
// whoever reads it (links, catalogue name, servers).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct BuildSettings {
    std::vector<std::string> scenes;
    /// The whole file, "scenes" included.
    nlohmann::json document;
};

/// The settings in `file`, or nullopt with `error` naming the file and the problem.
std::optional<BuildSettings> loadBuildSettings(const std::filesystem::path& file,
                                               std::string& error);
/// The same from text; `label` starts the error.
std::optional<BuildSettings> parseBuildSettings(std::string_view jsonText, std::string_view label,
                                                std::string& error);

}  // namespace engine
