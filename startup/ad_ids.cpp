/*
 * Lists the static text fields of AdIDs in one table of names and addresses, so that other code
 * can walk them without naming them one by one. The reset uses the same table and tells by
 * position which fields start as empty text and which start absent. The passphrase stands outside
 * the table and is set and cleared separately.
 */
#include "startup/ad_ids.h"

#include <array>

#include "engine/platform/app_info.h"

namespace PelAdSdk {

namespace {

using F = AdIDs::Field;

// clang-format off
const std::array kFields = {
    F{"AdmobBannerID", &AdIDs::AdmobBannerID},
    F{"AdmobInterID", &AdIDs::AdmobInterID},
    F{"LeadboltAppTrackerID", &AdIDs::LeadboltAppTrackerID},
    F{"HeyZapPublisherKey", &AdIDs::HeyZapPublisherKey},
    F{"GoogleAnalyticsID", &AdIDs::GoogleAnalyticsID},
    F{"StartAppID", &AdIDs::StartAppID},
    F{"UnityAdID", &AdIDs::UnityAdID},
    F{"ShowNewVersionDialog", &AdIDs::ShowNewVersionDialog},
    F{"ShowMiniAdIconOnGameStart", &AdIDs::ShowMiniAdIconOnGameStart},
    F{"LoadingWaitTimeOnGameStart", &AdIDs::LoadingWaitTimeOnGameStart},
    F{"ForceDownloadNewGameOnCancelButtonClick", &AdIDs::ForceDownloadNewGameOnCancelButtonClick},
    F{"EnableDelayForbuttonsOnDialogs", &AdIDs::EnableDelayForbuttonsOnDialogs},
    F{"EnableDelayForLevelSelectionLoadingPanel", &AdIDs::EnableDelayForLevelSelectionLoadingPanel},
    F{"ShowBigBannerOnGameStart", &AdIDs::ShowBigBannerOnGameStart},
    F{"ShowBigBannerOnMainMenu", &AdIDs::ShowBigBannerOnMainMenu},
    F{"AdMobAppID", &AdIDs::AdMobAppID},
    F{"_bannerAdUnitId", &AdIDs::_bannerAdUnitId},
    F{"_bannerAdUnit2Id", &AdIDs::_bannerAdUnit2Id},
    F{"_BigBannerAdUnitId", &AdIDs::_BigBannerAdUnitId},
    F{"_interstitialOnSelectionId", &AdIDs::_interstitialOnSelectionId},
    F{"_interstitialOnGpEndId", &AdIDs::_interstitialOnGpEndId},
    F{"_interstitialOnExit", &AdIDs::_interstitialOnExit},
    F{"_VideoOnRewardId", &AdIDs::_VideoOnRewardId},
    F{"_NativeAdID", &AdIDs::_NativeAdID},
    F{"_AdcolonyAppID_Android", &AdIDs::_AdcolonyAppID_Android},
    F{"_AdcolonyBannerID", &AdIDs::_AdcolonyBannerID},
    F{"_AdcolonyInterstitialID", &AdIDs::_AdcolonyInterstitialID},
    F{"_AdcolonyRewardedVideoID", &AdIDs::_AdcolonyRewardedVideoID},
    F{"_LevelSelectionId", &AdIDs::_LevelSelectionId},
    F{"_ModeSelectionId", &AdIDs::_ModeSelectionId},
    F{"_SingleVSMultiplayerId", &AdIDs::_SingleVSMultiplayerId},
    F{"_SnapAndroidAppID", &AdIDs::_SnapAndroidAppID},
    F{"AppName", &AdIDs::AppName},
    F{"AppBundleID", &AdIDs::AppBundleID},
};
// clang-format on

/// The first field that starts as the empty text, and how many do.
constexpr std::size_t kFirstPlacement = 16;
// Together with the start index this covers positions 16 to 31, from _bannerAdUnitId to
// _SnapAndroidAppID; AppName follows at 32 and starts absent. A row added or moved in the table
// must keep both numbers in step, or the reset gives some fields the wrong initial state.
constexpr std::size_t kPlacements = 16;

}  // namespace

// Callers get the live fields, not copies: writing through a value pointer changes the
// configuration for the whole process. The passphrase has no row, so a listing made from this span
// does not include it.
std::span<const AdIDs::Field> AdIDs::fields() {
    return kFields;
}

// Leaves the text fields as they are. Until this has run the passphrase is empty, so it must come
// before the local copy is deciphered.
void AdIDs::initialise(const engine::AppInfo& app) {
    Cipher_Passwords = app.cipherPassphrase;
}

void AdIDs::resetForTests() {
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        // Position 15, AdMobAppID, becomes absent, while position 16, _bannerAdUnitId, becomes a
        // present but empty text. Code that tests for presence tells the two apart.
        const bool placement = i >= kFirstPlacement && i < kFirstPlacement + kPlacements;
        *kFields[i].value = placement ? Text(std::string()) : std::nullopt;
    }
    Cipher_Passwords.clear();
}

}  // namespace PelAdSdk
