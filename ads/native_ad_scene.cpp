/*
 * Runs the ad start-up as a chain in which each step starts the next. The GUI pass polls the
 * switches in AdIDs until they are present, then starts the configuration; that fills the
 * components on the manager object, initialises the SDK and subscribes to its ready event; the
 * event requests the ads and starts the wait, which ends in the next scene. One latch on the
 * object and one for the process keep the configuration from running twice, while the frame step
 * runs its time-out beside the chain.
 */
#include "ads/native_ad_scene.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "ads/ad_service.h"
#include "common/scene_names.h"
#include "common/startup_exits.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "sdk/ads/ad_sdk_instance.h"
#include "sdk/ads/ad_sdk_manager.h"
#include "sdk/ads/mediated_network_components.h"
#include "sdk/analytics/analytics_instance.h"
#include "startup/ad_ids.h"

using PelAdSdk::AdIDs;
using sdk::ads::BannerPosition;

namespace {

// Absent counts as off, and so does any text but exactly "1": "true" or "1 " gives false.
bool isOn(const AdIDs::Text& value) {
    return value && *value == "1";
}

/// Runs one ad call; a failing call is logged and the sequence goes on.
template <class Call>
void guarded(std::string_view what, Call call) {
    try {
        call();
    } catch (const std::exception& e) {
        engine::Log::warning("NativeAdScene: " + std::string(what) + " failed: " + e.what());
    }
}

}  // namespace

// ---- every frame and every GUI pass ----

void NativeAdScene::update() {
    StartupExits::failSafeStep(*this, time, kFailSafeSeconds);
}

void NativeAdScene::onGUI() {
    StartupExits::leaveWhenOffline(runtime());
    if (runtime().scenes().activeBuildIndex() != SceneNames::kStartupIndex) return;
    // An absent switch means the configuration has not been applied yet: nothing below
    // may touch AdService before it is, as its first use takes the identifiers.
    if (!AdIDs::ShowMiniAdIconOnGameStart) return;
    showHideMiniAdIcon();
    if (!AdIDs::ShowBigBannerOnGameStart) return;
    // Repeated on each pass while the switch is not "1", so a big banner created later by the
    // ready event is told to hide on the next pass.
    if (!isOn(AdIDs::ShowBigBannerOnGameStart)) AdService::hideBigBanner();
    const AdIDs::Text& signal = AdIDs::_interstitialOnSelectionId;
    // The identifier only signals here that the placement texts have arrived; an empty one counts
    // as not yet, and the test is made again on the next pass.
    if (!adsAlreadyShown && signal && !signal->empty()) {
        initialization();
        adsAlreadyShown = true;
    }
}

void NativeAdScene::showHideMiniAdIcon() {
    if (MiniAdIcon1) MiniAdIcon1->setActive(isOn(AdIDs::ShowMiniAdIconOnGameStart));
}

// ---- the SDK configuration ----

void NativeAdScene::initialization() {
    if (!isPluginsLoaded) return;
    // Cleared before the work, so a configuration that throws is not tried again in this process.
    isPluginsLoaded = false;
    ConfigureAdUnits();
}

void NativeAdScene::ConfigureAdUnits() {
    const AdService::Fields& f = AdService::fields();
    const std::vector<std::string> banners{f._bannerAdUnitId, f._bannerAdUnitId2,
                                           f._BigBannerAdUnitId};
    const std::vector<std::string> interstitials{
        f._interstitialOnGpEndId, f._interstitialOnExit,    f._interstitialOnSelectionId,
        f._ModeSelectionId,       f._SingleVSMultiplayerId, f._LevelSelectionId};
    const std::vector<std::string> rewarded{f._VideoOnRewardId};

    engine::GameObject* managerObject = AdSdkManagerObj.get();
    auto* manager = managerObject ? managerObject->getComponent<sdk::ads::AdSdkManager>() : nullptr;
    if (!manager)
        throw std::runtime_error(
            "NativeAdScene.ConfigureAdUnits: AdSdkManagerObj carries no "
            "AdSdkManager, so the ad SDK is not started");
    // The unit and the network settings go in before sdkConfiguration() is taken from the same
    // manager below.
    manager->adUnitId = f._bannerAdUnitId;
    setNetworkSettings(*managerObject);

    sdk::ads::AdSdk& sdk = sdk::ads::AdSdkInstance::get();
    // An SDK that is already running is not initialised again, but the plugins are still loaded
    // and the event is still subscribed.
    if (!sdk.isSdkInitialized()) sdk.initializeSdk(manager->sdkConfiguration());
    sdk.loadPluginsForAdUnits(banners);
    sdk.loadPluginsForAdUnits(interstitials);
    sdk.loadPluginsForAdUnits(rewarded);
    // Never removed; an event that finds this behaviour gone (its scene left) does nothing.
    sdk.subscribeSdkInitialized([self = engine::Ref<NativeAdScene>(this)](const std::string& id) {
        if (NativeAdScene* scene = self.get()) scene->OnSdkInitializedEvent(id);
    });
}

void NativeAdScene::setNetworkSettings(engine::GameObject& manager) {
    const auto text = [](const AdIDs::Text& value) { return value.value_or(std::string()); };
    // The zones are set in the list the scene gives; a shorter list stops the rest.
    guarded("the AdColony settings", [&] {
        auto* adColony = manager.getComponent<sdk::ads::AdColonyNetworkConfig>();
        if (!adColony) throw std::runtime_error("no AdColonyNetworkConfig on " + manager.path());
        adColony->appIdAndroid = text(AdIDs::_AdcolonyAppID_Android);
        // With a list of two zones the first two are set, then at(2) throws; guarded logs it and
        // the Unity Ads settings still follow.
        adColony->zoneIdsAndroid.at(0) = text(AdIDs::_AdcolonyBannerID);
        adColony->zoneIdsAndroid.at(1) = text(AdIDs::_AdcolonyInterstitialID);
        adColony->zoneIdsAndroid.at(2) = text(AdIDs::_AdcolonyRewardedVideoID);
    });
    guarded("the Unity Ads settings", [&] {
        auto* unity = manager.getComponent<sdk::ads::UnityAdsNetworkConfig>();
        if (!unity) throw std::runtime_error("no UnityAdsNetworkConfig on " + manager.path());
        unity->gameIdAndroid = text(AdIDs::UnityAdID);
    });
}

// ---- the SDK is ready ----

void NativeAdScene::OnSdkInitializedEvent(const std::string& /*adUnitId*/) {
    const AdService::Fields& f = AdService::fields();
    try {
        AdService::initBigBanner(f._BigBannerAdUnitId, BannerPosition::TopLeft);
    } catch (const std::exception&) {
        // Without the big banner the standard one takes its corner.
        AdService::initBanner(f._bannerAdUnitId, BannerPosition::TopLeft);
    }
    guarded("initBanner2",
            [&] { AdService::initBanner2(f._bannerAdUnitId2, BannerPosition::TopRight); });
    // Each request has its own guard, so one failing placement stops neither the others nor the
    // wait started at the end.
    for (const std::string* id :
         {&f._interstitialOnGpEndId, &f._interstitialOnExit, &f._interstitialOnSelectionId,
          &f._LevelSelectionId, &f._ModeSelectionId, &f._SingleVSMultiplayerId})
        guarded("loadAd", [id] { AdService::loadAd(*id); });
    guarded("loadRewardedVideo", [&] { AdService::loadRewardedVideo(f._VideoOnRewardId); });
    startAnalytics();
    startRoutine("delay17seconds");
}

void NativeAdScene::startAnalytics() {
    // The check completes on a worker thread and only switches collection on. It holds
    // the SDK weakly: one that is going away (the process ends) is left alone.
    const std::shared_ptr<sdk::analytics::AnalyticsSdk> analytics =
        sdk::analytics::AnalyticsInstance::get();
    analytics->checkAndFixDependenciesAsync(
        [weak = std::weak_ptr(analytics)](sdk::analytics::DependencyStatus) {
            if (const auto sdk = weak.lock()) sdk->setAnalyticsCollectionEnabled(true);
        });
}

engine::Routine NativeAdScene::delay17seconds() {
    // The configured text sets the length, not the 17 in the name; without a readable number it is
    // 6 s.
    co_await engine::waitSeconds(loadingWaitSeconds(AdIDs::LoadingWaitTimeOnGameStart));
    // Both banners use the top left corner, so the big one is hidden before the standard one is
    // created there.
    AdService::hideBigBanner();
    AdService::initBanner(AdService::fields()._bannerAdUnitId, BannerPosition::TopLeft);
    StartupExits::loadNextScene(runtime());
}

float NativeAdScene::loadingWaitSeconds(const std::optional<std::string>& text) {
    if (!text) return kDefaultWaitSeconds;
    std::string_view s = *text;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // from_chars takes no leading plus, so one is dropped: " +2.5 " is trimmed to "+2.5", then
    // read as 2.5.
    if (s.starts_with('+')) s.remove_prefix(1);
    float seconds = 0.0f;
    // from_chars reads "." as the decimal point whatever the locale says.
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), seconds);
    // from_chars stops at the first character it cannot use, so "6s" is caught by the end test; it
    // also accepts "inf" and "nan", which isfinite turns away.
    if (s.empty() || error != std::errc() || end != s.data() + s.size() || !std::isfinite(seconds))
        return kDefaultWaitSeconds;
    return seconds;
}

void NativeAdScene::describe(engine::Visitor& v) {
    v.field("adsAlreadyShown", adsAlreadyShown);
    v.field("time", time);
    v.field("MiniAdIcon1", MiniAdIcon1);
    v.field("AdSdkManagerObj", AdSdkManagerObj);
    v.routine("delay17seconds", [this] { return delay17seconds(); });
}

void NativeAdScene::resetForTests() {
    // Resets the process latch alone; an object whose adsAlreadyShown is set still does not
    // configure again, so a test needs a fresh one.
    isPluginsLoaded = true;
}
