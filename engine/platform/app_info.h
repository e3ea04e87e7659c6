#pragma once
// Who the application is: its package identifier, its links and the other
// settings of the build, and which kind of platform it runs on.

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class PlatformKind { Android, Linux };

struct AppInfo {
    std::string packageIdentifier;
    std::string privacyPolicyUrl;
    std::string moreAppsUrl;
    std::string appCatalogueName;
    /// Deciphers the shipped advertising configuration. A build setting, never logged.
    std::string cipherPassphrase;
    std::string iconServerUrl;
    /// The platform the game believes it runs on; settable so phone-only paths run in tests.
    PlatformKind platform = PlatformKind::Linux;

    /// Reads the build settings document; absent keys stay empty, a key of the wrong
    /// type is an error.
    static std::optional<AppInfo> fromBuildSettings(const nlohmann::json& document,
                                                    std::string& error);
};

/// "android" or "linux"; nullopt for anything else.
std::optional<PlatformKind> parsePlatformKind(std::string_view text);

}  // namespace engine
