/*
 * Turns the build settings JSON into an AppInfo, and platform names into a PlatformKind. Both
 * signal refusal with nullopt, but only the settings reader also fills an error text.
 */
#include "engine/platform/app_info.h"

#include <nlohmann/json.hpp>

namespace engine {

std::optional<AppInfo> AppInfo::fromBuildSettings(const nlohmann::json& document,
                                                  std::string& error) {
    if (!document.is_object()) {
        error = "build settings: not a JSON object";
        return std::nullopt;
    }
    AppInfo info;
    const std::pair<const char*, std::string*> keys[] = {
        {"packageIdentifier", &info.packageIdentifier},
        {"privacyPolicyUrl", &info.privacyPolicyUrl},
        {"moreAppsUrl", &info.moreAppsUrl},
        {"appCatalogueName", &info.appCatalogueName},
        {"cipherPassphrase", &info.cipherPassphrase},
        {"iconServerUrl", &info.iconServerUrl},
    };
    // The type check comes before get, so a null or a number under a known key ends the whole read
    // with an error instead of an exception. Keys outside the table are ignored, and platform
    // keeps its default.
    for (const auto& [key, target] : keys) {
        const auto it = document.find(key);
        if (it == document.end()) continue;
        if (!it->is_string()) {
            error = std::string("build settings: '") + key + "' must be a text";
            return std::nullopt;
        }
        *target = it->get<std::string>();
    }
    return info;
}

std::optional<PlatformKind> parsePlatformKind(std::string_view text) {
    if (text == "android") return PlatformKind::Android;
    if (text == "linux") return PlatformKind::Linux;
    return std::nullopt;
}

}  // namespace engine
