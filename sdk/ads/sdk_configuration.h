#pragma once
// What the ad-mediation SDK is initialised with: an ad unit of the app, how
// talkative it is, and the settings of each network it mediates.

#include <string>
#include <utility>
#include <vector>

namespace sdk::ads {

enum class SdkLogLevel { None, Info, Debug };

/// One mediated network's identifiers, as name / value pairs ("appId", "zoneIds", ...).
struct MediatedNetworkConfig {
    std::string network;
    std::vector<std::pair<std::string, std::string>> settings;
};

struct SdkConfiguration {
    /// Any ad unit of the app; the SDK identifies the app by it.
    std::string adUnitId;
    /// Debug writes a log line for every call.
    SdkLogLevel logLevel = SdkLogLevel::None;
    std::vector<MediatedNetworkConfig> mediatedNetworks;
};

}  // namespace sdk::ads
