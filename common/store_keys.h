#pragma once
// The keys of the saved game. Every entry the game keeps between scenes and runs
// is named here and nowhere else; an absent entry reads as 0 or "".

#include <string>
#include <string_view>

namespace StoreKeys {

// Progress and economy (integers).
/// The level to play, 0 to 14; after a completion it already holds the next one.
inline constexpr std::string_view kLevelNumber = "level_number";
/// The highest unlocked level: level buttons 0 to this value can be chosen. Never decreases.
inline constexpr std::string_view kCompare = "compare";
/// The player's cash.
inline constexpr std::string_view kCashIn = "cashin";
/// The truck chosen for driving, 0 to 9.
inline constexpr std::string_view kChosenTruck = "MNum";

inline constexpr int kFirstBoughtTruck = 1;  ///< truck 0 is always owned and has no entry
inline constexpr int kLastTruck = 9;
/// "car1" ... "car9": 1 when that truck has been bought, any other value when not.
std::string truckOwned(int truck);

// Written at start-up and by the advertising configuration.
inline constexpr std::string_view kBundleIdentifier = "BundleIdentifier";  ///< text
inline constexpr std::string_view kMoreApps = "MoreApps";                  ///< text
inline constexpr std::string_view kPrivacyPolicy = "PrivacyPolicy";        ///< text
inline constexpr std::string_view kStartAppId = "StartAppID";              ///< text
/// 1: the pause, completion and failure dialogs delay their buttons.
inline constexpr std::string_view kEnableDelayForButtonsOnDialogs =
    "EnableDelayForbuttonsOnDialogs";
/// 1: choosing a level shows the big banner and the loading bar first.
inline constexpr std::string_view kEnableDelayForLevelSelectionLoadingPanel =
    "EnableDelayForLevelSelectionLoadingPanel";
/// 1: the player has rated the game.
inline constexpr std::string_view kAppRated = "PELAppRatedOrNot";

}  // namespace StoreKeys
