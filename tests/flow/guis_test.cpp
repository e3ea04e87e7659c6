/*
 * Drives the real menu scene by invoking operations on its GUIs object, as bound controls would,
 * and checks the effects: recorded ad calls, opened links, saved values and the scene that
 * follows. Saved values that shape the menu's start are written before the scene is opened. Ad
 * calls are compared as whole lists, so a missing, extra or reordered call fails.
 */
#include "flow/guis.h"

#include <gtest/gtest.h>

#include "engine/platform/application.h"
#include "engine/platform/links.h"
#include "engine/platform/store.h"
#include "engine/ui/button.h"
#include "tests/flow/flow_rig.h"

namespace flow::testing {
namespace {

using GUIsTest = FlowRig;

TEST_F(GUIsTest, TheMenuCreatesItsBannerThenShowsItAndTheSelectionInterstitial) {
    open("GUI");
    EXPECT_EQ(adCalls(), (Texts{R"(createBanner("ban", top-left, 320x50, "", ""))",
                                R"(showBanner("ban", true))", R"(showInterstitialAd("sel"))",
                                R"(requestInterstitialAd("sel", "", ""))"}));
}

TEST_F(GUIsTest, EachMenuControlMakesItsAdCallsInOrder) {
    // The rows run in turn within one opened menu, so later rows see the state earlier ones left.
    // OnQuit swaps the small banner for the big one and OnQuitNo swaps them back. Each
    // interstitial shown is followed by a request for the same placement, which fetches the next
    // one. An empty list means that no ad call may be made at all.
    const OperationAdCalls cases[] = {
        {"PlayClickS",
         {R"(showBanner("ban", true))", R"(showInterstitialAd("end"))",
          R"(requestInterstitialAd("end", "", ""))"}},
        {"MISSIONS",
         {R"(showInterstitialAd("modes"))", R"(requestInterstitialAd("modes", "", ""))"}},
        {"GAMEMODES",
         {R"(showInterstitialAd("single"))", R"(requestInterstitialAd("single", "", ""))"}},
        {"PLAYERMODES",
         {R"(showInterstitialAd("levels"))", R"(requestInterstitialAd("levels", "", ""))"}},
        {"OnQuit", {R"(showBanner("ban", false))", R"(showBanner("big", true))"}},
        {"OnQuitNo", {R"(showBanner("big", false))", R"(showBanner("ban", true))"}},
        {"OnPlay", {}},
        {"rateUs", {}},
    };
    open("GUI");
    for (const OperationAdCalls& c : cases) {
        SCOPED_TRACE(c.operation);
        // Drops the calls made while the menu opened and those of the previous row.
        ads.net->clearCalls();
        press("GUIs", std::string("GUIs.") + c.operation);
        EXPECT_EQ(adCalls(), c.calls);
    }
}

// With nothing stored, the rating link is the bare prefix and the other link is an empty string,
// yet both count as opened. The second pair of presses finds the new values without reopening the
// scene, so they are read at the press.
TEST_F(GUIsTest, RateUsAndMoreGamesOpenTheirLinksEvenWhenEmpty) {
    open("GUI");
    press("GUIs", "GUIs.rateUs");
    press("GUIs", "GUIs.moreApps");
    store().setString("BundleIdentifier", "com.haulroad.truckdelivery");
    store().setString("MoreApps", "market://search?q=pub:Haul+Road");
    press("GUIs", "GUIs.rateUs");
    press("GUIs", "GUIs.moreApps");
    EXPECT_EQ(host->links().opened(),
              (Texts{"market://details?id=", "", "market://details?id=com.haulroad.truckdelivery",
                     "market://search?q=pub:Haul+Road"}));
}

TEST_F(GUIsTest, LevelButtonsOpenUpToCompareAndNeverCloseAgain) {
    struct Case {
        int compare;
        int lastOpen;  ///< -1: none
    } cases[] = {{-3, -1}, {0, 0}, {3, 3}, {14, 14}, {15, 14}, {1000, 14}};
    // The value is the index of the last open level, not a count: 3 opens levels 0 to 3, which is
    // four buttons. Anything above 14 is capped by the 15 buttons, and a negative value opens
    // none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compare);
        store().setInt("compare", c.compare);
        open("GUI");
        const auto* guis = object("GUIs").getComponent<GUIs>();
        ASSERT_EQ(guis->LevelNum.size(), 15u);
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(guis->LevelNum[static_cast<std::size_t>(i)]->interactable(), i <= c.lastOpen)
                << "level " << i;
    }
}

TEST_F(GUIsTest, ChoosingALevelWithTheDelayShowsTheBigBannerAndLoadsAfterTheBar) {
    store().setInt("EnableDelayForLevelSelectionLoadingPanel", 1);
    open("GUI");
    ads.net->clearCalls();
    press("GUIs", "GUIs.LevelSelection", 4);
    // The choice is saved at the press, before the bar starts to fill.
    EXPECT_EQ(store().getInt("level_number"), 4);
    EXPECT_EQ(adCalls(),
              (Texts{R"(showInterstitialAd("end"))", R"(requestInterstitialAd("end", "", ""))",
                     R"(showBanner("ban", false))", R"(showBanner("big", true))"}));
    EXPECT_TRUE(logged("InDelayy"));
    frames(249);  // 4.98 s: the bar is not yet full
    EXPECT_EQ(rt().scenes().activeScene()->name(), "GUI");
    // Brings the total to 252 frames, or 5.04 s, a little past the 5 s mark so that rounding of
    // the summed steps does not matter.
    frames(3);
    EXPECT_EQ(rt().scenes().activeScene()->name(), "GamePlay");
}

TEST_F(GUIsTest, AFlagOtherThanOneLoadsAtOnceAndTheQuitYesAsksTheApplicationToEnd) {
    // 2 is neither off nor the accepted value: it shows that the flag is compared with 1, not
    // merely tested for being non-zero.
    store().setInt("EnableDelayForLevelSelectionLoadingPanel", 2);
    open("GUI");
    press("GUIs", "GUIs.OnQuitYes");
    // Quitting is only a request here; the scene keeps running, so the level can still be chosen
    // below.
    EXPECT_TRUE(host->application().quitRequested());
    press("GUIs", "GUIs.LevelSelection", 21);  // the gameplay scene places nothing for it
    EXPECT_FALSE(object("GUIs").getComponent<GUIs>()->isloading);
    // The load takes effect in the next frame, which is why the GUIs object could still be read
    // just after the press.
    frames(1);
    EXPECT_EQ(rt().scenes().activeScene()->name(), "GamePlay");
    EXPECT_EQ(store().getInt("level_number"), 21);
}

}  // namespace
}  // namespace flow::testing
