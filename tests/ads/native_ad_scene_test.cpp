// The ad start-up in the shipped start-up scene, against the simulated ad network.

#include <gtest/gtest.h>

#include <limits>
#include <locale>

#include "sdk/ads/ad_sdk_manager.h"
#include "sdk/ads/mediated_network_components.h"
#include "tests/flow/startup_scene_rig.h"

namespace flow::testing {
namespace {

using AdStartUpTest = StartupSceneRig;

/// The calls from the first one named `name` on.
std::vector<std::string> from(const std::vector<std::string>& calls, const std::string& name) {
    // The opening bracket is part of the match, so a call whose name merely begins with the wanted
    // one is passed over. If there is no such call the result is empty.
    const auto first = std::find_if(calls.begin(), calls.end(), [&](const std::string& c) {
        return c.starts_with(name + "(");
    });
    return {first, calls.end()};
}

TEST_F(AdStartUpTest, TheSdkStartsWithTheConfiguredIdentifiersAndThePlacementsFollowInOrder) {
    start();
    configure();
    ASSERT_TRUE(runUntil([this] { return inMenu(); }, 5.0));

    // The order is part of the check: settings and plugin loads come before the subscription, and
    // no placement is created until the SDK has reported. "ban" is the identifier given to the SDK
    // at the start, yet its banner is created last, after the wait, once "big" is hidden.
    const std::vector<std::string> expected{
        R"(initializeSdk("ban", none, [AdColony, UnityAds]))",
        R"(loadPluginsForAdUnits(["ban", "ban2", "big"]))",
        R"(loadPluginsForAdUnits(["end", "exit", "sel", "mode", "vs", "lvl"]))",
        R"(loadPluginsForAdUnits(["vid"]))",
        "subscribeSdkInitialized()",
        // The SDK is ready.
        R"(createBanner("big", top-left, 300x250, "", ""))",
        R"(createBanner("ban2", top-right, 320x50, "", ""))",
        R"(requestInterstitialAd("end", "", ""))",
        R"(requestInterstitialAd("exit", "", ""))",
        R"(requestInterstitialAd("sel", "", ""))",
        R"(requestInterstitialAd("lvl", "", ""))",
        R"(requestInterstitialAd("mode", "", ""))",
        R"(requestInterstitialAd("vs", "", ""))",
        R"(requestRewardedVideo("vid", [], null, null, 99999, 99999, null))",
        // The wait is over.
        R"(showBanner("big", false))",
        R"(createBanner("ban", top-left, 320x50, "", ""))",
    };
    // The whole log is compared, so an extra, missing or swapped call fails the test, not only a
    // wrong argument.
    EXPECT_EQ(calls(), expected);
    analytics->waitForChecks();
    EXPECT_TRUE(analytics->analyticsCollectionEnabled());
}

TEST_F(AdStartUpTest, TheManagerAndTheMediatedNetworksGetTheConfiguredIdentifiers) {
    start();
    configure();
    // Two frames are enough for the identifiers to be handed over; the test does not need to reach
    // the menu.
    frames(2);
    engine::GameObject& manager = at("AdSdkManager");
    EXPECT_EQ(manager.getComponent<sdk::ads::AdSdkManager>()->adUnitId, "ban");
    const auto* adColony = manager.getComponent<sdk::ads::AdColonyNetworkConfig>();
    EXPECT_EQ(adColony->appIdAndroid, "ac-app");
    EXPECT_EQ(adColony->zoneIdsAndroid, (std::vector<std::string>{"ac-ban", "ac-int", "ac-vid"}));
    EXPECT_EQ(manager.getComponent<sdk::ads::UnityAdsNetworkConfig>()->gameIdAndroid, "unity");
}

TEST_F(AdStartUpTest, AZoneListTooShortStopsThatNetworksSettingsOnly) {
    start();
    engine::GameObject& manager = at("AdSdkManager");
    // The short list has to be in place after start() has built the object and before configure()
    // delivers the values. With one slot for three zones, the first is written and the list is not
    // grown, hence the single "ac-ban" expected below.
    manager.getComponent<sdk::ads::AdColonyNetworkConfig>()->zoneIdsAndroid = {"z0"};
    configure();
    frames(2);
    const auto* adColony = manager.getComponent<sdk::ads::AdColonyNetworkConfig>();
    EXPECT_EQ(adColony->appIdAndroid, "ac-app");
    EXPECT_EQ(adColony->zoneIdsAndroid, (std::vector<std::string>{"ac-ban"}));
    EXPECT_EQ(manager.getComponent<sdk::ads::UnityAdsNetworkConfig>()->gameIdAndroid, "unity");
    EXPECT_EQ(callsNamed("initializeSdk"), 1) << "the sequence goes on";
}

TEST_F(AdStartUpTest, TheMenuFollowsTheConfiguredWaitAfterTheSdkIsReady) {
    struct Case {
        std::optional<std::string> wait;
        double seconds;
    };
    // Text that is not a number and an absent value both give the 6 s default, while "0" is a
    // valid wait and leaves at once.
    for (const Case& c :
         {Case{"2.5", 2.5}, Case{"abc", 6.0}, Case{std::nullopt, 6.0}, Case{"0", 0.0}}) {
        SCOPED_TRACE(c.wait.value_or("(absent)"));
        // The framework has already run SetUp() for this test and will run TearDown() after it, so
        // tearing down first and setting up again keeps the pairs balanced and gives each case a
        // fresh rig.
        TearDown();
        SetUp();
        start();
        configure({{"LoadingWaitTimeOnGameStart", c.wait}});
        const auto ready = runUntil([this] { return sdkReady(); }, 2.0);
        ASSERT_TRUE(ready);
        // The 10 s limit has to stay above the longest wait in the table, 6 s, or the fallback
        // cases would stop here instead of being measured.
        const auto menu = runUntil([this] { return inMenu(); }, 10.0);
        ASSERT_TRUE(menu);
        // The wait starts in the frame the SDK reports; the load comes at that frame's end.
        EXPECT_NEAR(*menu - *ready, c.seconds, 0.021);
    }
}

/// Reads numbers with "," as the decimal point for as long as it lives.
struct CommaDecimalLocale {
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // std::locale::global returns the locale it replaces, so this one initialiser installs the
    // comma and keeps what the destructor puts back. The new locale owns the facet, which
    // therefore needs no delete.
    std::locale before = std::locale::global(std::locale(std::locale::classic(), new Comma));
    ~CommaDecimalLocale() { std::locale::global(before); }
};

TEST(LoadingWaitTest, TheWaitIsADecimalWithAPointWhateverTheLocale) {
    // It must be a named variable: an unnamed temporary would restore the old locale before the
    // loop ran.
    const CommaDecimalLocale comma;
    struct Case {
        std::optional<std::string> text;
        float seconds;
    };
    // The whole text has to be one finite number that fits a float; spaces around it, a plus sign
    // and an exponent are accepted. "2,5" gives 6 although the global locale would read it as 2.5,
    // "2.5s" fails on its tail, and "1e99" is beyond the float range.
    const Case cases[] = {
        {"2.5", 2.5f}, {"5", 5.0f},   {" 3.25 ", 3.25f}, {"+1.5", 1.5f}, {"1e1", 10.0f},
        {"2,5", 6.0f}, {"abc", 6.0f}, {"2.5s", 6.0f},    {"", 6.0f},     {std::nullopt, 6.0f},
        {"nan", 6.0f}, {"inf", 6.0f}, {"1e99", 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("(absent)"));
        // Exact comparison works because every expected value, such as 3.25, has an exact float
        // form.
        EXPECT_EQ(NativeAdScene::loadingWaitSeconds(c.text), c.seconds);
    }
}

TEST_F(AdStartUpTest, TheSwitchesActOnEveryGuiPass) {
    // Two GUI passes a frame: the big banner is hidden in each while its switch is off.
    struct Case {
        const char* icon;
        const char* bigBanner;
        bool iconShown;
        bool bigBannerHidden;
    };
    // Only "1" switches something on; "yes" and "true" count as off, just like "0".
    for (const Case& c : {Case{"1", "1", true, false}, Case{"0", "0", false, true},
                          Case{"yes", "true", false, true}}) {
        SCOPED_TRACE(std::string(c.icon) + " / " + c.bigBanner);
        TearDown();
        SetUp();
        start(engine::NetworkReachability::ReachableViaLocalAreaNetwork, 2);
        configure(
            {{"ShowMiniAdIconOnGameStart", c.icon}, {"ShowBigBannerOnGameStart", c.bigBanner}});
        frames(1);  // the loading panel is shown and the ad start-up enabled
        // Counting from here leaves out any calls made while the panel was coming up, so the
        // difference covers exactly the 30 frames that follow.
        const int before = callsNamed("showBanner");
        frames(30);
        EXPECT_EQ(shown(kIcon), c.iconShown);
        // 30 frames with two passes each give 60 hide calls. The 30 frames must also end before
        // the loading wait does, because the hand-over hides the big banner once itself and would
        // spoil the 0.
        EXPECT_EQ(callsNamed("showBanner") - before, c.bigBannerHidden ? 60 : 0);
        // The big banner is created only after the SDK has reported, so this has to hold before
        // the banner is looked up.
        ASSERT_TRUE(sdkReady());
        EXPECT_EQ(net->banner("big")->shown, !c.bigBannerHidden);
    }
}

TEST_F(AdStartUpTest, WhileASwitchIsAbsentNothingTouchesTheAdService) {
    struct Case {
        std::optional<std::string> icon;
        std::optional<std::string> bigBanner;
        bool iconShown;
    };
    // The icon's switch is looked at first: without it the icon stays hidden even though the
    // banner's switch is "1", and with it the icon appears although the missing banner switch
    // still holds back the ad service.
    for (const Case& c : {Case{std::nullopt, "1", false}, Case{"1", std::nullopt, true}}) {
        TearDown();
        SetUp();
        start();
        configure(
            {{"ShowMiniAdIconOnGameStart", c.icon}, {"ShowBigBannerOnGameStart", c.bigBanner}});
        frames(30);
        EXPECT_EQ(shown(kIcon), c.iconShown);
        EXPECT_TRUE(calls().empty());
        EXPECT_EQ(scene(), "startup");
    }
}

TEST_F(AdStartUpTest, EachGuardedPlacementCallFailsAloneButAFailingBigBannerStopsTheRest) {
    struct Case {
        const char* failing;
        std::vector<std::string> afterReady;  // the calls from the first banner on
        // Unlike the wait test, this is measured from the start of the game, not from the moment
        // the SDK is ready.
        double leftAt;                        // game time of the hand-over
    };
    // A failing call is still recorded, so finding all six requests shows that one failure does
    // not keep the next from being tried.
    const std::vector<std::string> interstitials{
        R"(requestInterstitialAd("end", "", ""))",  R"(requestInterstitialAd("exit", "", ""))",
        R"(requestInterstitialAd("sel", "", ""))",  R"(requestInterstitialAd("lvl", "", ""))",
        R"(requestInterstitialAd("mode", "", ""))", R"(requestInterstitialAd("vs", "", ""))"};
    std::vector<std::string> interstitialFails{
        R"(createBanner("big", top-left, 300x250, "", ""))",
        R"(createBanner("ban2", top-right, 320x50, "", ""))"};
    interstitialFails.insert(interstitialFails.end(), interstitials.begin(), interstitials.end());
    interstitialFails.push_back(
        R"(requestRewardedVideo("vid", [], null, null, 99999, 99999, null))");
    interstitialFails.push_back(R"(showBanner("big", false))");
    interstitialFails.push_back(R"(createBanner("ban", top-left, 320x50, "", ""))");
    const Case cases[] = {
        // The fallback banner is not guarded: its failure ends the event, no wait is started
        // and the fail-safe leaves.
        {"createBanner",
         {R"(createBanner("big", top-left, 300x250, "", ""))",
          R"(createBanner("ban", top-left, 320x50, "", ""))"},
         31.0},
        {"requestInterstitialAd", interstitialFails, 2.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        TearDown();
        SetUp();
        start();
        // The failure is set before configure() so that the very first call of that name already
        // fails.
        net->failCallsNamed(c.failing);
        configure();
        // The limit lies above the 31 s fail-safe, which is the only way out in the createBanner
        // case.
        const auto left = runUntil([this] { return inMenu(); }, 40.0);
        ASSERT_TRUE(left);
        EXPECT_EQ(from(calls(), "createBanner"), c.afterReady);
        EXPECT_NEAR(*left, c.leftAt, 0.1);
    }
}

TEST_F(AdStartUpTest, AnSdkThatNeverReportsLeavesAfter31SecondsAndALateReportDoesNothing) {
    start();
    // The report is set later than the fail-safe, so the scene has to leave without it.
    net->setInitDelay(40.0);
    configure();
    // The scene must still be there at 31 s and gone within the next second, which pins the
    // fail-safe from both sides.
    runFor(31.0);
    EXPECT_EQ(scene(), "startup");
    const auto left = runUntil([this] { return inMenu(); }, 1.0);
    ASSERT_TRUE(left);
    EXPECT_NEAR(*left, 31.0, 0.05);

    runFor(10.0);  // the SDK reports long after its scene is gone
    // Counting just before the events are dispatched by hand makes any placement call from a
    // leftover handler show up. The initialised check rules out that the count stayed equal merely
    // because the SDK never got ready.
    const std::size_t before = calls().size();
    net->dispatchEvents();
    EXPECT_TRUE(net->isSdkInitialized());
    EXPECT_EQ(calls().size(), before) << "no placement is created for a scene that is gone";
}

TEST_F(AdStartUpTest, ASecondVisitDoesNotConfigureTheSdkAgain) {
    start();
    configure();
    ASSERT_TRUE(runUntil([this] { return inMenu(); }, 5.0));
    // Let the loading panel decide again, so the ad start-up runs on the second visit.
    ShowLoadingPanel::adsAlreadyShown = false;
    ASSERT_TRUE(rt().scenes().loadSceneNow("startup"));
    frames(50);
    // The counts below would also hold if the ad start-up had not run on the second visit, so its
    // own flag, not the panel's cleared above, is asserted first.
    ASSERT_TRUE(adStartUp().adsAlreadyShown);
    // One start, three plugin loads and one subscription are what a single visit makes, so the
    // second visit has added none.
    EXPECT_EQ(callsNamed("initializeSdk"), 1);
    EXPECT_EQ(callsNamed("loadPluginsForAdUnits"), 3);
    EXPECT_EQ(callsNamed("subscribeSdkInitialized"), 1);
}

}  // namespace
}  // namespace flow::testing
