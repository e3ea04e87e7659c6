#include "ads/ad_service.h"

#include <optional>

#include "engine/core/log.h"
#include "sdk/ads/ad_sdk_instance.h"
#include "startup/ad_ids.h"

using PelAdSdk::AdIDs;
using sdk::ads::AdSdkInstance;
using sdk::ads::BannerPosition;
using sdk::ads::MaxAdSize;

namespace {

/// An identifier no reader has set reads as the empty text.
std::string text(const AdIDs::Text& value) {
    return value.value_or(std::string());
}

/// The class initialisation: flags clear, identifiers copied from AdIDs, the placements
/// without a configuration entry empty, location codes "0" to "9".
AdService::Fields snapshot() {
    AdService::Fields f;
    f._bannerAdUnitId = text(AdIDs::_bannerAdUnitId);
    f._bannerAdUnitId2 = text(AdIDs::_bannerAdUnit2Id);
    f._BigBannerAdUnitId = text(AdIDs::_BigBannerAdUnitId);
    f._interstitialOnSelectionId = text(AdIDs::_interstitialOnSelectionId);
    f._interstitialOnGpEndId = text(AdIDs::_interstitialOnGpEndId);
    f._interstitialOnExit = text(AdIDs::_interstitialOnExit);
    f._AdcolonyAppID_Android = text(AdIDs::_AdcolonyAppID_Android);
    f._AdcolonyBannerID = text(AdIDs::_AdcolonyBannerID);
    f._AdcolonyInterstitialID = text(AdIDs::_AdcolonyInterstitialID);
    f._AdcolonyRewardedVideoID = text(AdIDs::_AdcolonyRewardedVideoID);
    f._LevelSelectionId = text(AdIDs::_LevelSelectionId);
    f._ModeSelectionId = text(AdIDs::_ModeSelectionId);
    f._SingleVSMultiplayerId = text(AdIDs::_SingleVSMultiplayerId);
    f._SnapAndroidAppID = text(AdIDs::_SnapAndroidAppID);
    f._VideoOnRewardId = text(AdIDs::_VideoOnRewardId);
    f._NativeAdID = text(AdIDs::_NativeAdID);
    f._UnityAdID = text(AdIDs::UnityAdID);
    return f;
}

std::optional<AdService::Fields>& slot() {
    static std::optional<AdService::Fields> fields;
    return fields;
}

/// Creates a banner once: the flag is set before the SDK is asked, so a call that
/// throws is not repeated by later calls either.
void createOnce(bool& created, const std::string& adUnitId, BannerPosition position,
                MaxAdSize size) {
    if (created) return;
    created = true;
    AdSdkInstance::get().createBanner(adUnitId, position, size, "", "");
}

}  // namespace

// Every member goes through state(), so whichever member is used first takes the snapshot.
AdService::Fields& AdService::state() {
    if (!slot()) slot() = snapshot();
    return *slot();
}

const AdService::Fields& AdService::fields() {
    return state();
}

void AdService::resetForTests() {
    slot().reset();
}

// ---- banners ----

void AdService::initBanner(const std::string& AdUnitID, BannerPosition position) {
    createOnce(state().bannerInit, AdUnitID, position, MaxAdSize::Width320Height50);
}

void AdService::initBanner2(const std::string& AdUnitID, BannerPosition position) {
    createOnce(state().banner2Init, AdUnitID, position, MaxAdSize::Width320Height50);
}

void AdService::initBigBanner(const std::string&, BannerPosition position) {
    Fields& f = state();
    createOnce(f.BigbannerInit, f._BigBannerAdUnitId, position, MaxAdSize::Width300Height250);
}

void AdService::showBanner() {
    AdSdkInstance::get().showBanner(state()._bannerAdUnitId, true);
}

void AdService::showBanner2() {
    AdSdkInstance::get().showBanner(state()._bannerAdUnitId2, true);
}

void AdService::showBigBanner() {
    AdSdkInstance::get().showBanner(state()._BigBannerAdUnitId, true);
}

void AdService::hideBanner() {
    AdSdkInstance::get().showBanner(state()._bannerAdUnitId, false);
}

void AdService::hideBanner2() {
    AdSdkInstance::get().showBanner(state()._bannerAdUnitId2, false);
}

void AdService::hideBigBanner() {
    AdSdkInstance::get().showBanner(state()._BigBannerAdUnitId, false);
}

void AdService::destroyBanner() {
    AdSdkInstance::get().destroyBanner(state()._bannerAdUnitId);
}

void AdService::destroyBigBanner() {
    AdSdkInstance::get().destroyBanner(state()._BigBannerAdUnitId);
}

// ---- interstitials ----

void AdService::loadAd(const std::string& AdUnitID) {
    state();
    AdSdkInstance::get().requestInterstitialAd(AdUnitID, "", "");
}

void AdService::showAd(const std::string& AdUnitID) {
    state();
    AdSdkInstance::get().showInterstitialAd(AdUnitID);
    loadAd(AdUnitID);
}

// ---- rewarded videos ----

void AdService::loadRewardedVideo(const std::string& AdUnitID) {
    state();
    // No mediation settings, keywords, location or customer: the request's defaults.
    AdSdkInstance::get().requestRewardedVideo(AdUnitID, sdk::ads::RewardedVideoRequest{});
}

void AdService::ShowRewardedVideo(const std::string& AdUnitID) {
    state();
    AdSdkInstance::get().showRewardedVideo(AdUnitID, std::nullopt);
}

void AdService::showRewardVideo(const std::string& AdUnitID) {
    if (AdUnitID == state()._HeyZappVideoRewardId) return;
    ShowRewardedVideo(AdUnitID);
}

// These two only compare; like every member, their first use takes the snapshot.
void AdService::initializeRewardVideo(const std::string& AdUnitID) {
    (void)(AdUnitID == state()._HeyZappVideoRewardId);
}

void AdService::requestRewardVideo(const std::string& AdUnitID) {
    (void)(AdUnitID == state()._HeyZappVideoRewardId);
}

// ---- the rest ----

std::string AdService::getAdPosition(const std::string& AdUnitID) {
    const Fields& f = state();
    // The first match wins; "5" names the exit placement by its code.
    const std::pair<const std::string*, const std::string*> table[] = {
        {&f._interstitialOnStartId, &f._locMainMenuScene},
        {&f._interstitialOnSelectionId, &f._locSelectionScene},
        {&f._interstitialOnGpEndId, &f._locGameOver},
        {&f._interstitialOnExit, &f._locGameExit},
        {&f._locGameExit, &f._locGameExit},
        {&f._interstitialOnPause, &f._locGamePause},
    };
    for (const auto& [placement, location] : table)
        if (AdUnitID == *placement) return *location;
    engine::Log::info("Unknown location for Ad ID: " + AdUnitID);
    return f._locDefault;
}

void AdService::reportApplicationOpen() {
    state();
    AdSdkInstance::get().reportApplicationOpen(std::nullopt);
}

void AdService::setBannerKeywords(const std::string&) {
    state();
}

void AdService::destroyAd(const std::string&) {
    state();
}

void AdService::showLogs(bool) {
    state();
}
