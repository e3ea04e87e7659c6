/*
 * Lets a test drive the start-up scene frame by frame and look at its objects and at the ad calls
 * it makes. start() builds the host, installs the simulated network and the analytics in their
 * global holders and then loads the scene; configure() writes the shared configuration fields
 * separately, at a moment the test picks. The stepping helpers advance the runtime in 20 ms
 * frames, and the network reads its time from that same runtime. Because the holders are global,
 * they are cleared both before and after each test. Everything that reaches through the host or
 * the network needs start() to have succeeded first.
 */
#pragma once
// The shipped start-up scene in an engine host, with every game component, a fresh
// simulated ad network on the runtime's clock and the analytics stand-in. No local
// copy is shipped to it: a test applies the configuration itself, when it wants.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/ad_components.h"
#include "ads/ad_service.h"
#include "ads/mini_add_icon.h"
#include "ads/native_ad_scene.h"
#include "engine/headless/engine_host.h"
#include "flow/flow_components.h"
#include "flow/show_loading_panel.h"
#include "sdk/ads/ad_sdk_instance.h"
#include "sdk/ads/simulated_ad_network.h"
#include "sdk/analytics/analytics_instance.h"
#include "sdk/analytics/stand_in_analytics.h"
#include "startup/startup_components.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/startup/config_documents.h"

namespace flow::testing {

using Setting = std::pair<std::string, std::optional<std::string>>;

inline constexpr const char* kDialog = "Canvas/DownloadNewGameDialog";
inline constexpr const char* kLoadingPanel = "Canvas/Loading_Panel_NativeAd";
inline constexpr const char* kSpinner = "Canvas/Spinner";
inline constexpr const char* kIcon = "Canvas/MiniAdIcon";

struct StartupSceneRig : PelAdSdk::testing::HolderReset {
    // Nothing is written here by the rig, so the host gets an empty folder unless the test fills
    // it.
    engine::testing::TempFolder assets;
    engine::testing::TempFolder resources;
    std::unique_ptr<engine::EngineHost> host;
    // Null until start(), because its clock needs a runtime to read.
    std::shared_ptr<sdk::ads::SimulatedAdNetwork> net;
    // Made with the fixture and not in start(), so TearDown can wait on it even in a test that did
    // not start the scene.
    std::shared_ptr<sdk::analytics::StandInAnalytics> analytics =
        std::make_shared<sdk::analytics::StandInAnalytics>();

    void SetUp() override {
        HolderReset::SetUp();
        resetAds();
    }
    void TearDown() override {
        analytics->waitForChecks();
        // The network's handlers hold handles into the host's objects: it goes first.
        resetAds();
        host.reset();
        HolderReset::TearDown();
    }
    // Static and independent of the host, so it can run before a host exists. State added to
    // another global holder or static member has to be cleared here too, or it carries over into
    // the next test.
    static void resetAds() {
        sdk::ads::AdSdkInstance::resetForTests();
        sdk::analytics::AnalyticsInstance::resetForTests();
        AdService::resetForTests();
        NativeAdScene::resetForTests();
        ShowLoadingPanel::resetForTests();
        MiniADdIcon2_script::miniicon_url.clear();
    }

    /// Loads the start-up scene; nothing has run yet.
    void start(engine::NetworkReachability network =
                   engine::NetworkReachability::ReachableViaLocalAreaNetwork,
               int guiPasses = 1) {
        engine::HostOptions options;
        options.contentDir = engine::defaultContentDir();
        options.streamingAssetsDir = assets.path();
        options.resourcesDir = resources.path();
        options.network = network;
        options.platform = engine::PlatformKind::Linux;
        options.guiPasses = guiPasses;
        host = std::make_unique<engine::EngineHost>(options);
        // The component types are registered inside prepare(), ahead of the scene load below. A
        // failed ASSERT leaves start() alone and not the calling test, which would go on with a
        // null `net`.
        ASSERT_TRUE(host->prepare([](engine::EngineHost&) {
            registerStartupComponents();
            registerFlowComponents();
            registerAdComponents();
        }));
        engine::Runtime* rt = &host->runtime();
        // The clock keeps a plain pointer to the host's runtime, so the network must not be asked
        // for the time after the host is gone.
        net = std::make_shared<sdk::ads::SimulatedAdNetwork>(
            [rt] { return rt->time().realtimeSinceStartup(); });
        // Both are installed before the scene loads, so they are in place before any of its
        // components can run.
        sdk::ads::AdSdkInstance::install(net);
        sdk::analytics::AnalyticsInstance::install(analytics);
        ASSERT_TRUE(host->runtime().scenes().loadSceneNow("startup"));
    }

    /// A complete configuration with an identifier of its own per placement and a 2 s
    /// wait, changed by `changes` (nullopt: the value stays absent).
    static void configure(const std::vector<Setting>& changes = {}) {
        std::vector<Setting> settings{
            {"_bannerAdUnitId", "ban"},
            {"_bannerAdUnit2Id", "ban2"},
            {"_BigBannerAdUnitId", "big"},
            {"_interstitialOnSelectionId", "sel"},
            {"_interstitialOnGpEndId", "end"},
            {"_interstitialOnExit", "exit"},
            {"_VideoOnRewardId", "vid"},
            {"_LevelSelectionId", "lvl"},
            {"_ModeSelectionId", "mode"},
            {"_SingleVSMultiplayerId", "vs"},
            {"_AdcolonyAppID_Android", "ac-app"},
            {"_AdcolonyBannerID", "ac-ban"},
            {"_AdcolonyInterstitialID", "ac-int"},
            {"_AdcolonyRewardedVideoID", "ac-vid"},
            {"UnityAdID", "unity"},
            {"ShowNewVersionDialog", "0"},
            {"ShowMiniAdIconOnGameStart", "1"},
            {"LoadingWaitTimeOnGameStart", "2"},
            {"ForceDownloadNewGameOnCancelButtonClick", "0"},
            {"EnableDelayForbuttonsOnDialogs", "1"},
            {"EnableDelayForLevelSelectionLoadingPanel", "0"},
            {"ShowBigBannerOnGameStart", "1"},
        };
        // Changes go after the defaults and the loop assigns in order, so the last value for a
        // name wins: with {"LoadingWaitTimeOnGameStart", "3"} the field is set to 2 and then to 3,
        // and a nullopt clears the default again.
        settings.insert(settings.end(), changes.begin(), changes.end());
        for (const auto& [name, value] : settings) {
            // Held in a local so that both iterators of the search belong to the same range. A
            // name that matches no field stops the function there, which catches a misspelt
            // setting.
            const auto fields = PelAdSdk::AdIDs::fields();
            const auto field = std::find_if(fields.begin(), fields.end(),
                                            [&](const auto& f) { return f.name == name; });
            ASSERT_NE(field, fields.end()) << name;
            *field->value = value;
        }
    }

    engine::Runtime& rt() { return host->runtime(); }
    double now() { return rt().time().time(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt().step(0.02);
    }
    /// Runs 20 ms frames for `seconds` of game time.
    void runFor(double seconds) {
        // The small allowance absorbs rounding in the summed frame times, so runFor(1.0) takes 50
        // frames and not 51. Game time has to advance, or the loop does not end.
        const double until = now() + seconds - 1e-6;
        while (now() < until) rt().step(0.02);
    }
    /// Runs frames until `done` holds; the game time of that frame's start, or nullopt
    /// when it still does not hold after `limitSeconds`.
    std::optional<double> runUntil(const std::function<bool()>& done, double limitSeconds = 60) {
        // The condition is tested after each step, so at least one frame runs even if it held
        // beforehand.
        const double until = now() + limitSeconds;
        while (now() < until) {
            rt().step(0.02);
            if (done()) return now();
        }
        return std::nullopt;
    }
    std::string scene() const {
        const engine::Scene* s = host->runtime().scenes().activeScene();
        // With no active scene the name is empty, which makes inMenu() false.
        return s ? s->name() : std::string();
    }
    bool inMenu() const { return scene() == "GUI"; }
    // Searches the active scene, so start-up paths stop resolving once the menu has replaced it.
    // Throwing keeps the returned reference valid and names the path in the test's failure.
    engine::GameObject& at(const std::string& path) {
        engine::GameObject* object = rt().scenes().activeScene()->findByPath(path);
        if (!object) throw std::runtime_error("no object at " + path);
        return *object;
    }
    // An object under a hidden parent counts as not shown, even if it is active itself.
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    NativeAdScene& adStartUp() { return *at(kLoadingPanel).getComponent<NativeAdScene>(); }
    ShowLoadingPanel& loadingPanel() { return *at("Canvas").getComponent<ShowLoadingPanel>(); }

    std::vector<std::string> calls() const { return net->callTexts(); }
    int callsNamed(const std::string& name) const {
        const auto& all = net->calls();
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [&](const auto& c) { return c.name == name; }));
    }
    // Inferred from the calls: the start-up creates its first banner after the SDK has reported.
    bool sdkReady() const { return callsNamed("createBanner") > 0; }
};

}  // namespace flow::testing
