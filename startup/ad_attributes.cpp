/*
 * Describes the configuration record as data: two tables pair an attribute's name in the document
 * with its need, its value form and the address of the static AdIDs field that receives it. A
 * reader walks the spans returned at the end and writes through those addresses, so a new
 * attribute needs a row here as well as a field. The row order is the reading order.
 */
#include "startup/ad_attributes.h"

#include "common/store_keys.h"
#include "startup/ad_ids.h"

namespace PelAdSdk {

namespace {

using A = AdAttribute;
// Short names for the table rows. A required attribute that is missing stops the reader at that
// record, so changing a row from O to R can make a document that was accepted before fail.
constexpr Need R = Need::Required;
constexpr Need O = Need::Optional;
// A switch is compared with the exact text "1", so "true", "01" and "1 " with a trailing space
// read as off.
constexpr ValueForm kSwitch = ValueForm::Switch;
constexpr ValueForm kId = ValueForm::Identifier;

// clang-format off
const std::array kPlacements = {
    A{"UnityAdID", R, kId, &AdIDs::UnityAdID},
    A{"ShowNewVersionDialog", O, kSwitch, &AdIDs::ShowNewVersionDialog},
    A{"ShowMiniAdIconOnGameStart", O, kSwitch, &AdIDs::ShowMiniAdIconOnGameStart},
    A{"LoadingWaitTimeOnGameStart", O, ValueForm::Seconds, &AdIDs::LoadingWaitTimeOnGameStart},
    A{"ForceDownloadNewGameOnCancelButtonClick", O, kSwitch,
      &AdIDs::ForceDownloadNewGameOnCancelButtonClick},
    A{"EnableDelayForbuttonsOnDialogs", O, kSwitch, &AdIDs::EnableDelayForbuttonsOnDialogs,
      StoreKeys::kEnableDelayForButtonsOnDialogs},
    A{"EnableDelayForLevelSelectionLoadingPanel", O, kSwitch,
      &AdIDs::EnableDelayForLevelSelectionLoadingPanel,
      StoreKeys::kEnableDelayForLevelSelectionLoadingPanel},
    A{"ShowBigBannerOnGameStart", O, kSwitch, &AdIDs::ShowBigBannerOnGameStart},
    A{"ShowBigBannerOnMainMenu", O, kSwitch, &AdIDs::ShowBigBannerOnMainMenu},
    A{"AdMobAppID", O, kId, &AdIDs::AdMobAppID},
    A{"_bannerAdUnitId", R, kId, &AdIDs::_bannerAdUnitId},
    A{"_bannerAdUnit2Id", O, kId, &AdIDs::_bannerAdUnit2Id},
    A{"_BigBannerAdUnitId", R, kId, &AdIDs::_BigBannerAdUnitId},
    A{"_interstitialOnSelectionId", R, kId, &AdIDs::_interstitialOnSelectionId},
    A{"_interstitialOnGpEndId", R, kId, &AdIDs::_interstitialOnGpEndId},
    A{"_interstitialOnExit", R, kId, &AdIDs::_interstitialOnExit},
    A{"_VideoOnRewardId", R, kId, &AdIDs::_VideoOnRewardId},
    A{"_NativeAdID", R, kId, &AdIDs::_NativeAdID},
    A{"AdcolonyAppID_Android", O, kId, &AdIDs::_AdcolonyAppID_Android},
    A{"AdcolonyBannerID", O, kId, &AdIDs::_AdcolonyBannerID},
    A{"AdcolonyInterstitialID", O, kId, &AdIDs::_AdcolonyInterstitialID},
    A{"AdcolonyRewardedVideoID", O, kId, &AdIDs::_AdcolonyRewardedVideoID},
    A{"_LevelSelectionId", O, kId, &AdIDs::_LevelSelectionId},
    A{"_ModeSelectionId", O, kId, &AdIDs::_ModeSelectionId},
    A{"_SingleVSMultiplayerId", O, kId, &AdIDs::_SingleVSMultiplayerId},
    A{"SnapAndroidAppID", O, kId, &AdIDs::_SnapAndroidAppID},
};

// Kept apart from the placements because these values need unscrambling before they are stored,
// and because only the client reader takes them. The names belong to the document and differ from
// the fields in places: "AdmobBanner" fills AdmobBannerID and "StartApp" fills StartAppID, so
// neither side can be derived from the other.
const std::array kScrambled = {
    A{"AdmobBanner", R, ValueForm::Scrambled, &AdIDs::AdmobBannerID},
    A{"AdmobInter", R, ValueForm::Scrambled, &AdIDs::AdmobInterID},
    A{"LeadboltAppTrackerID", R, ValueForm::Scrambled, &AdIDs::LeadboltAppTrackerID},
    A{"HeyZapPublisherKey", R, ValueForm::Scrambled, &AdIDs::HeyZapPublisherKey},
    A{"GoogleAnalyticsID", R, ValueForm::Scrambled, &AdIDs::GoogleAnalyticsID},
    A{"StartApp", R, ValueForm::Scrambled, &AdIDs::StartAppID},
};
// clang-format on

}  // namespace

// The span views an array that lasts for the whole process, so callers may keep it. Its length
// follows the number of rows. The rows are const, but the fields they point to can be written.
std::span<const AdAttribute> placementAttributes() {
    return kPlacements;
}

std::span<const AdAttribute> scrambledAttributes() {
    return kScrambled;
}

}  // namespace PelAdSdk
