// The loading panel in the shipped start-up scene: its decision, its dialog
// controls and its exits.

#include <gtest/gtest.h>

#include "common/store_keys.h"
#include "engine/platform/links.h"
#include "engine/platform/store.h"
#include "tests/flow/startup_scene_rig.h"

namespace flow::testing {
namespace {

using LoadingPanelTest = StartupSceneRig;
using engine::NetworkReachability;

// Every row starts a fresh host, feeds it one configuration and compares what was stored and what
// is shown. The outcomes are three: the loading panel, the dialog, or no decision, where the
// spinner keeps turning.
TEST_F(LoadingPanelTest, TheDecisionFollowsTheSwitchesAndStoresTheDelayFlagsFirst) {
    // -1: no entry stored. An absent switch is an error that ends the decision where it
    // stands; a text other than "1" is off.
    struct Case {
        // The switches are optional so that a row can leave one out (nullopt), which is different
        // from giving it an empty text.
        const char* what;
        std::optional<std::string> buttons, levelSelection, dialog;
        int storedButtons, storedLevelSelection;
        bool dialogShown, panelShown;
    };
    // The last three rows fix the order in which the switches are read. Without the dialog switch
    // both flags are already stored; without the second flag only the first is; without the first
    // nothing is stored, even though the second was given as "1".
    const Case cases[] = {
        {"loading panel", "1", "0", "0", 1, 0, false, true},
        {"flags the other way", "0", "1", "0", 0, 1, false, true},
        {"new-version dialog", "1", "1", "1", 1, 1, true, false},
        {"other texts are off", "true", "yes", "on", 0, 0, false, true},
        {"empty texts are off", "", "", "", 0, 0, false, true},
        {"no dialog switch", "1", "0", std::nullopt, 1, 0, false, false},
        {"no second flag", "1", std::nullopt, "0", 1, -1, false, false},
        {"no first flag", std::nullopt, "1", "0", -1, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework sets the fixture up once per test, but the decision is taken once per
        // process, so each row rebuilds the rig by hand. The first pass discards the one the
        // framework made.
        TearDown();
        SetUp();
        start();
        configure({{"EnableDelayForbuttonsOnDialogs", c.buttons},
                   {"EnableDelayForLevelSelectionLoadingPanel", c.levelSelection},
                   {"ShowNewVersionDialog", c.dialog}});
        frames(2);
        const engine::Store& store = host->store();
        // Gives -1 for an absent key, which a plain read could not tell from a stored 0.
        const auto stored = [&](std::string_view key) {
            return store.hasKey(key) ? store.getInt(key) : -1;
        };
        EXPECT_EQ(stored(StoreKeys::kEnableDelayForButtonsOnDialogs), c.storedButtons);
        EXPECT_EQ(stored(StoreKeys::kEnableDelayForLevelSelectionLoadingPanel),
                  c.storedLevelSelection);
        EXPECT_EQ(shown(kDialog), c.dialogShown);
        EXPECT_EQ(shown(kLoadingPanel), c.panelShown);
        EXPECT_EQ(adStartUp().enabled(), c.panelShown) << "the ad start-up runs with the panel";
        // Dialog and panel are the only two outcomes of a decision, and no row expects both.
        const bool decided = c.dialogShown || c.panelShown;
        EXPECT_EQ(shown(kSpinner), !decided) << "the spinner turns until a decision";
    }
}

TEST_F(LoadingPanelTest, TheSpinnerWaitsForTheConfigurationAndTheDecisionIsTakenOncePerProcess) {
    start();
    frames(20);
    EXPECT_TRUE(shown(kSpinner));
    EXPECT_FALSE(shown(kLoadingPanel));
    EXPECT_FALSE(shown(kDialog));
    EXPECT_TRUE(calls().empty()) << "nothing touches the ad SDK before the configuration";

    configure();
    frames(1);
    EXPECT_TRUE(shown(kLoadingPanel));
    ASSERT_TRUE(runUntil([this] { return inMenu(); }));
    EXPECT_EQ(host->store().getInt(StoreKeys::kEnableDelayForButtonsOnDialogs), 1)
        << "stored before the menu is reached";

    // Back in the start-up scene later in the same process: neither panel nor dialog.
    ASSERT_TRUE(rt().scenes().loadSceneNow("startup"));
    // The configuration arrived during the first visit, so a spinner that still turns after 20
    // frames means the decision was not repeated, not that it is waiting for data.
    frames(20);
    EXPECT_TRUE(shown(kSpinner));
    EXPECT_FALSE(shown(kLoadingPanel));
    EXPECT_FALSE(shown(kDialog));
}

// One frame is enough: with no network the scene waits for no configuration and makes no ad call.
TEST_F(LoadingPanelTest, OfflineTheStartUpSceneIsLeftAtTheFirstFrame) {
    start(NetworkReachability::NotReachable);
    frames(1);
    EXPECT_TRUE(inMenu());
    EXPECT_TRUE(calls().empty());
}

TEST_F(LoadingPanelTest, WithoutAnyHandOverTheSceneIsLeftAfter41Seconds) {
    // No configuration at all, or the new-version dialog that nobody answers.
    for (const bool dialog : {false, true}) {
        SCOPED_TRACE(dialog ? "dialog left open" : "no configuration");
        TearDown();
        SetUp();
        start();
        // Showing the dialog must not restart the clock: both passes expect the same 41 s.
        if (dialog) configure({{"ShowNewVersionDialog", "1"}});
        runFor(41.0);
        EXPECT_EQ(scene(), "startup");
        EXPECT_EQ(shown(kDialog), dialog);
        // The result is the time of leaving counted from the start, not from this call, so it is
        // compared with 41 although at most one more second is run here.
        const auto left = runUntil([this] { return inMenu(); }, 1.0);
        ASSERT_TRUE(left);
        EXPECT_NEAR(*left, 41.0, 0.05);
        EXPECT_TRUE(calls().empty()) << "the ad start-up never ran";
    }
}

TEST_F(LoadingPanelTest, EitherDialogControlLetsTheAdStartUpRunAndHandOver) {
    struct Case {
        const char* what;
        // A pointer to the member function lets one loop body press either control.
        void (ShowLoadingPanel::*control)();
        // "1" makes the cancel control open the store link as the download control does; the
        // download rows use "0", so their link does not depend on it.
        const char* forceOnCancel;
        const char* link;  // the icon's store link
        bool opensLink;
    };
    const Case cases[] = {
        {"download", &ShowLoadingPanel::OpenNewGameStoreLink, "0",
         "market://details?id=com.game.PackageB", true},
        {"download, link not built yet", &ShowLoadingPanel::OpenNewGameStoreLink, "0", "", true},
        {"cancel", &ShowLoadingPanel::CanceledNewGameStoreLink, "0",
         "market://details?id=com.game.PackageB", false},
        {"cancel that forces the download", &ShowLoadingPanel::CanceledNewGameStoreLink, "1",
         "market://details?id=com.game.PackageB", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        start();
        configure({{"ShowNewVersionDialog", "1"},
                   {"ForceDownloadNewGameOnCancelButtonClick", c.forceOnCancel}});
        // Static, so it would outlast the rebuilt rig; every row sets its own value before the
        // control is pressed.
        MiniADdIcon2_script::miniicon_url = c.link;
        // Long enough to show that the dialog stays up unanswered and holds the ad start-up back.
        runFor(5.0);
        ASSERT_TRUE(shown(kDialog));
        EXPECT_FALSE(shown(kLoadingPanel));
        EXPECT_EQ(callsNamed("initializeSdk"), 0) << "the ad start-up waits for the dialog";

        (loadingPanel().*c.control)();
        EXPECT_FALSE(shown(kDialog));
        EXPECT_TRUE(shown(kLoadingPanel));
        EXPECT_TRUE(adStartUp().enabled());
        // An empty link still counts as opened: the second row expects a list holding one empty
        // string, while a plain cancel expects an empty list.
        const std::vector<std::string> expected =
            c.opensLink ? std::vector<std::string>{c.link} : std::vector<std::string>{};
        EXPECT_EQ(host->links().opened(), expected);
        // Pressing the control starts the ad start-up, so the limit of 4 s has to cover getting
        // the SDK ready as well as the 2 s after it.
        EXPECT_TRUE(runUntil([this] { return inMenu(); }, 4.0)) << "2 s after the SDK is ready";
    }
}

}  // namespace
}  // namespace flow::testing
