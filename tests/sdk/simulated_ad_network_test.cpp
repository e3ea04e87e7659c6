/*
 * Exercises a simulated ad network whose loads and start-up run on a clock passed in as a
 * function, so the tests move time by assigning a variable. Requests, banners and initialisation
 * start a delay; shows and banner queries see a load as soon as the clock reaches its due time,
 * while the initialised event waits for dispatchEvents. The last tests install a network as the
 * process's SDK and load a scene whose manager gathers the settings and delivers the event as the
 * runtime steps.
 */
#include "sdk/ads/simulated_ad_network.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/serialize/scene_loader.h"
#include "sdk/ads/ad_sdk_components.h"
#include "sdk/ads/ad_sdk_instance.h"
#include "sdk/ads/ad_sdk_manager.h"

namespace sdk::ads {
namespace {

using Texts = std::vector<std::string>;
using Kind = SimulatedAdNetwork::FullScreenKind;

/// A network on a clock the test moves by hand; load delay 0.5 s, init delay 0.25 s.
struct NetworkTest : ::testing::Test {
    // The network's clock reads this variable at every call, so an assignment takes effect at
    // once. Each test gets a new fixture and starts again at 0.
    double now = 0.0;
    SimulatedAdNetwork net{[this] { return now; }};
};

using SimulatedAdNetworkTest = NetworkTest;

TEST_F(SimulatedAdNetworkTest, FullScreenAdsOpenOnlyOnceLoadedAndEachLoadServesOneShow) {
    using Request = void (*)(SimulatedAdNetwork&, const std::string&);
    using Show = void (*)(SimulatedAdNetwork&, const std::string&);
    // Lambdas without captures convert to plain function pointers, which lets both kinds of ad go
    // through the same sequence.
    struct Case {
        Kind kind;
        Request request;
        Show show;
    } cases[] = {
        {Kind::Interstitial,
         [](SimulatedAdNetwork& n, const std::string& id) { n.requestInterstitialAd(id, "", ""); },
         [](SimulatedAdNetwork& n, const std::string& id) { n.showInterstitialAd(id); }},
        {Kind::RewardedVideo,
         [](SimulatedAdNetwork& n, const std::string& id) { n.requestRewardedVideo(id, {}); },
         [](SimulatedAdNetwork& n, const std::string& id) { n.showRewardedVideo(id, "gold"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // New for each case: the second case sets the clock back from 11.0 to 10.0, which only
        // makes sense for a network that has no loads yet.
        SimulatedAdNetwork n([this] { return now; });
        now = 10.0;
        c.show(n, "p");  // never requested
        EXPECT_FALSE(n.fullScreen());
        c.request(n, "p");
        now = 10.4;  // still loading
        c.show(n, "p");
        EXPECT_FALSE(n.fullScreen());
        // Requested at 10.0, the ad is ready at exactly 10.5. Had the repeated request restarted
        // the load, it would be due at 11.0 and the show below would open nothing.
        now = 10.5;
        c.request(n, "p");  // a second request keeps the first load
        c.show(n, "p");
        ASSERT_TRUE(n.fullScreen());
        EXPECT_EQ(n.fullScreen()->kind, c.kind);
        EXPECT_EQ(n.fullScreen()->adUnitId, "p");
        n.closeFullScreen();
        c.show(n, "p");  // the load was used up by the first show
        EXPECT_FALSE(n.fullScreen());
        // Both loads are ready at 11.0, so only the ad already open can keep "other" from showing.
        c.request(n, "other");
        c.request(n, "p");
        now = 11.0;
        c.show(n, "p");
        c.show(n, "other");  // one full-screen ad at a time
        ASSERT_TRUE(n.fullScreen());
        EXPECT_EQ(n.fullScreen()->adUnitId, "p");
    }
}

TEST_F(SimulatedAdNetworkTest, BannersAppearOnceLoadedAndFollowTheLastShowOrHide) {
    net.showBanner("big", true);  // accepted for a banner that does not exist yet
    EXPECT_FALSE(net.banner("big"));
    net.createBanner("big", BannerPosition::TopLeft, MaxAdSize::Width300Height250, "", "");
    net.createBanner("small", BannerPosition::TopRight, MaxAdSize::Width320Height50, "", "");
    EXPECT_TRUE(net.visibleBanners().empty());  // still loading

    // Both banners were created at 0, so both are due now, without any event being dispatched.
    now = 0.5;
    std::vector<SimulatedAdNetwork::BannerView> shown = net.visibleBanners();
    ASSERT_EQ(shown.size(), 2u);  // creating shows, in creation order
    EXPECT_EQ(shown[0].adUnitId, "big");
    EXPECT_EQ(shown[0].position, BannerPosition::TopLeft);
    // The extra parentheses keep the preprocessor from splitting the braces at their comma into
    // two macro arguments.
    EXPECT_EQ(dimensionsOf(shown[0].maxSize), (AdSize{300, 250}));
    EXPECT_EQ(shown[1].adUnitId, "small");
    EXPECT_EQ(shown[1].position, BannerPosition::TopRight);

    // The clock stands still from here on, so a banner that comes back at once has kept its load
    // through being hidden.
    net.showBanner("big", false);
    EXPECT_FALSE(net.banner("big")->onScreen());
    net.showBanner("big", true);
    EXPECT_TRUE(net.banner("big")->onScreen());
    net.destroyBanner("big");
    EXPECT_FALSE(net.banner("big"));
    ASSERT_EQ(net.visibleBanners().size(), 1u);
    net.showBanner("big", true);  // shows nothing once destroyed
    EXPECT_EQ(net.visibleBanners().size(), 1u);
}

TEST_F(SimulatedAdNetworkTest, InitialisedEventReachesSubscribersWhenDueAndOnlyOnce) {
    std::vector<std::string> heard;
    const auto a =
        net.subscribeSdkInitialized([&](const std::string& id) { heard.push_back("a:" + id); });
    const auto dropped =
        net.subscribeSdkInitialized([&](const std::string&) { heard.push_back("x"); });
    // Subscribed ahead of "d", so "d" hearing the event shows that the exception was contained.
    // The handler also subscribes another while the event is being delivered; that one must
    // neither disturb the delivery nor hear an event that has already gone out.
    net.subscribeSdkInitialized([&](const std::string&) {
        net.subscribeSdkInitialized([&](const std::string&) { heard.push_back("late"); });
        throw std::runtime_error("handler bug");  // must not keep the others from hearing
    });
    net.subscribeSdkInitialized([&](const std::string& id) { heard.push_back("d:" + id); });
    net.unsubscribeSdkInitialized(dropped);
    (void)a;

    // The echo setting is static and would outlast this test, so it is switched back on before the
    // final check.
    engine::Log::setEcho(false);
    net.initializeSdk(SdkConfiguration{"unit-1", SdkLogLevel::None, {}});
    net.dispatchEvents();
    now = 0.2;
    net.dispatchEvents();
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(net.isSdkInitialized());

    now = 0.25;
    // If this call replaced the first, subscribers would hear "unit-2"; if it restarted the delay,
    // nothing would be due before 0.5.
    net.initializeSdk(SdkConfiguration{"unit-2", SdkLogLevel::None, {}});  // already running
    net.dispatchEvents();
    EXPECT_TRUE(net.isSdkInitialized());
    net.initializeSdk(SdkConfiguration{"unit-3", SdkLogLevel::None, {}});  // already done
    // Long past the delay, so a third initialisation that had been accepted would be delivered by
    // the next dispatch.
    now = 5.0;
    net.dispatchEvents();
    engine::Log::setEcho(true);
    EXPECT_EQ(heard, (Texts{"a:unit-1", "d:unit-1"}));
}

TEST_F(SimulatedAdNetworkTest, RecordsEveryCommandInOrderWithItsArguments) {
    net.initializeSdk(SdkConfiguration{"unit", SdkLogLevel::Info, {{"AdColony", {}}}});
    net.loadPluginsForAdUnits({"a", "b"});
    net.subscribeSdkInitialized([](const std::string&) {});
    net.createBanner("a", BannerPosition::TopRight, MaxAdSize::Width320Height50, "k", "");
    net.showBanner("a", false);
    net.destroyBanner("a");
    net.requestInterstitialAd("i", "", "");
    // Recorded although the ad is still loading and nothing opens: the record holds what was asked
    // for, not what came of it.
    net.showInterstitialAd("i");
    net.requestRewardedVideo("v", RewardedVideoRequest{});
    net.showRewardedVideo("v", std::nullopt);
    net.reportApplicationOpen(std::nullopt);
    net.dispatchEvents();          // not a command
    (void)net.isSdkInitialized();  // nor is a query

    // Strings are quoted, absent optional values read null, and a default video request is written
    // out with its default values.
    EXPECT_EQ(
        net.callTexts(),
        (Texts{R"(initializeSdk("unit", info, [AdColony]))", R"(loadPluginsForAdUnits(["a", "b"]))",
               "subscribeSdkInitialized()", R"(createBanner("a", top-right, 320x50, "k", ""))",
               R"(showBanner("a", false))", R"(destroyBanner("a"))",
               R"(requestInterstitialAd("i", "", ""))", R"(showInterstitialAd("i"))",
               R"(requestRewardedVideo("v", [], null, null, 99999, 99999, null))",
               R"(showRewardedVideo("v", null))", "reportApplicationOpen(null)"}));
    EXPECT_EQ(net.pluginAdUnits(), (Texts{"a", "b"}));
}

TEST_F(SimulatedAdNetworkTest, AFailingOperationIsRecordedThenThrowsWithoutEffect) {
    net.failCallsNamed("createBanner");
    EXPECT_THROW(
        net.createBanner("a", BannerPosition::TopLeft, MaxAdSize::Width300Height250, "", ""),
        std::runtime_error);
    net.showBanner("a", true);  // other operations still work
    // Twice the load delay, so a banner that had been created would be loaded by now.
    now = 1.0;
    EXPECT_FALSE(net.banner("a"));
    // The failed call is in the list, so recording comes before the throw.
    EXPECT_EQ(net.callTexts(), (Texts{R"(createBanner("a", top-left, 300x250, "", ""))",
                                      R"(showBanner("a", true))"}));
}

TEST_F(SimulatedAdNetworkTest, WritesDebugLinesOnlyWhenItsDebugSwitchIsOn) {
    engine::Log::setEcho(false);
    // The log is shared by the whole process; the serial limits the search to lines written after
    // this point.
    const auto before = engine::Log::lastSerial();
    net.showBanner("quiet", true);
    // The debug level applies from this call on, not from the end of initialisation: the clock
    // never moves in this test, yet the next show is logged.
    net.initializeSdk(SdkConfiguration{"unit", SdkLogLevel::Debug, {}});
    net.showBanner("loud", true);
    engine::Log::setEcho(true);
    // Turning the echo off does not stop lines from being recorded, so they can still be searched
    // for.
    EXPECT_FALSE(engine::Log::containsSince(R"(AdSdk showBanner("quiet", true))", before));
    EXPECT_TRUE(engine::Log::containsSince(R"(AdSdk showBanner("loud", true))", before));
}

/// The SDK's object as a scene file gives it, with the network installed as the process's SDK.
struct AdSdkObjectTest : NetworkTest {
    engine::Runtime rt;
    // Its clock reads this fixture's time, so it must not stay installed once the fixture is gone.
    std::shared_ptr<SimulatedAdNetwork> installed =
        std::make_shared<SimulatedAdNetwork>([this] { return now; });
    AdSdkManager* manager = nullptr;

    void SetUp() override {
        // Registration and installation come before the load, so the component types and the SDK
        // are in place when the scene's objects are made.
        registerAdSdkComponents();
        AdSdkInstance::install(installed);
        rt.scenes().setLoader(engine::SceneLoader(std::filesystem::path(HR_TEST_FIXTURES) / "ads"));
        ASSERT_TRUE(rt.scenes().loadSceneNow("AdSdkObject"));
        manager = rt.find("AdSdkManagerObj")->getComponent<AdSdkManager>();
        ASSERT_NE(manager, nullptr);
    }
    // Runs even when SetUp stops at a failed ASSERT, so the next test does not inherit the
    // network.
    void TearDown() override { AdSdkInstance::resetForTests(); }
};

TEST_F(AdSdkObjectTest, ManagerGathersTheNetworksSettingsFromItsObject) {
    const SdkConfiguration config = manager->sdkConfiguration();
    EXPECT_EQ(config.adUnitId, "unit-main");
    EXPECT_EQ(config.logLevel, SdkLogLevel::Debug);
    ASSERT_EQ(config.mediatedNetworks.size(), 2u);
    EXPECT_EQ(config.mediatedNetworks[0].network, "AdColony");
    // Settings are compared as an ordered list of pairs, and the three zones arrive joined by
    // commas in a single value.
    EXPECT_EQ(config.mediatedNetworks[0].settings,
              (std::vector<std::pair<std::string, std::string>>{
                  {"appId", "app-7"}, {"zoneIds", "zone-banner,zone-inter,zone-video"}}));
    EXPECT_EQ(config.mediatedNetworks[1].network, "UnityAds");
    EXPECT_EQ(config.mediatedNetworks[1].settings,
              (std::vector<std::pair<std::string, std::string>>{{"gameId", "game-3"}}));
}

TEST_F(AdSdkObjectTest, ManagerDeliversTheInitialisedEventInTheFrameItIsDue) {
    std::vector<std::uint64_t> heardInFrame;
    // Notes the frame number at the moment of delivery, so both a late and a repeated event would
    // show in the list.
    AdSdkInstance::get().subscribeSdkInitialized(
        [&](const std::string&) { heardInFrame.push_back(rt.time().frameCount()); });
    AdSdkInstance::get().initializeSdk(SdkConfiguration{"unit", SdkLogLevel::None, {}});
    for (int frame = 1; frame <= 10; ++frame) {
        // The clock moves before the step that reads it: frame 2 sees 0.2, too early, and frame 3
        // sees 0.3, the first time past 0.25. The test never calls dispatchEvents itself; the
        // delivery has to come out of the step.
        now = frame * 0.1;  // the event is due at 0.25 s
        rt.step(0.1);
    }
    EXPECT_EQ(heardInFrame, (std::vector<std::uint64_t>{3}));
}

}  // namespace
}  // namespace sdk::ads
