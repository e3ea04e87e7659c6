// The real executable from the start-up scene to the menu, headless on the simulated
// clock, against a configuration server on loopback: each case writes its own local
// copy, runs a script and reads what it printed.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/startup/startup_rig.h"
#include "tests/support/run_command.h"

namespace PelAdSdk::testing {
namespace {

// The local copy is encrypted under this value and the executable reads it from the passphrase
// file, so both must come from this one constant.
constexpr const char* kRunPassphrase = "HandOverPass2024";

// Keeps a path with spaces together as one argument. Nothing is escaped, so the path itself must
// not contain a single quote.
std::string inQuotes(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

/// The printed lines that start with `what` after the script's "FILE:LINE: ".
std::vector<std::string> printed(const std::string& output, const std::string& what) {
    std::vector<std::string> out;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // The space after `what` keeps "ad" from matching a longer word such as "ads". In
        // "hand_over.hrs:7: ad showBanner(...)" the match is the colon after 7, ".hrs:" lies
        // before it, and skipping two characters leaves "ad showBanner(...)". A line without
        // ".hrs:" gives npos, which is not below `at`, so it is dropped.
        const auto at = line.find(": " + what + " ");
        if (at != std::string::npos && line.find(".hrs:") < at) out.push_back(line.substr(at + 2));
    }
    return out;
}

/// The ad calls the SDK start-up makes for completeRecord()'s identifiers, in order.
std::vector<std::string> startUpCalls() {
    // The order counts, as the lists are compared element by element. The first five entries, up
    // to subscribeSdkInitialized, are also used alone for the case where the SDK never reports, so
    // a new entry among them changes that case too.
    return {
        R"(ad initializeSdk("id-_bannerAdUnitId", none, [AdColony, UnityAds]))",
        R"(ad loadPluginsForAdUnits(["id-_bannerAdUnitId", "id-_bannerAdUnit2Id", "id-_BigBannerAdUnitId"]))",
        R"(ad loadPluginsForAdUnits(["id-_interstitialOnGpEndId", "id-_interstitialOnExit", "id-_interstitialOnSelectionId", "id-_ModeSelectionId", "id-_SingleVSMultiplayerId", "id-_LevelSelectionId"]))",
        R"(ad loadPluginsForAdUnits(["id-_VideoOnRewardId"]))",
        "ad subscribeSdkInitialized()",
        R"(ad createBanner("id-_BigBannerAdUnitId", top-left, 300x250, "", ""))",
        R"(ad createBanner("id-_bannerAdUnit2Id", top-right, 320x50, "", ""))",
        R"(ad requestInterstitialAd("id-_interstitialOnGpEndId", "", ""))",
        R"(ad requestInterstitialAd("id-_interstitialOnExit", "", ""))",
        R"(ad requestInterstitialAd("id-_interstitialOnSelectionId", "", ""))",
        R"(ad requestInterstitialAd("id-_LevelSelectionId", "", ""))",
        R"(ad requestInterstitialAd("id-_ModeSelectionId", "", ""))",
        R"(ad requestInterstitialAd("id-_SingleVSMultiplayerId", "", ""))",
        R"(ad requestRewardedVideo("id-_VideoOnRewardId", [], null, null, 99999, 99999, null))",
    };
}
/// The start-up's calls, then the two of the hand-over.
std::vector<std::string> startUpAndHandOver() {
    std::vector<std::string> calls = startUpCalls();
    calls.push_back(R"(ad showBanner("id-_BigBannerAdUnitId", false))");
    calls.push_back(R"(ad createBanner("id-_bannerAdUnitId", top-left, 320x50, "", ""))");
    return calls;
}

/// As many calls from the first as the start-up and its hand-over make: the menu's own
/// calls follow them.
std::vector<std::string> firstCalls(std::vector<std::string> calls) {
    // The minimum keeps resize from growing a short list with empty strings: too few calls stay
    // too few and the comparison shows what was really printed.
    calls.resize(std::min(calls.size(), startUpAndHandOver().size()));
    return calls;
}

struct Case {
    const char* what;
    Record changes;  // to the local (and remote) copy
    bool localCopy;  // false: no configuration is ever applied
    std::string script;
    // May be empty, and then the case is judged by the exit code alone.
    std::function<void(const std::string& output)> check;
};

TEST(StartupHandOverRun, TheStartUpSceneLeadsToTheMenuOnEachPath) {
    // The configuration applies in the second frame and the SDK reports 0.25 s after it
    // starts, at about 0.28 s of game time; the waits below leave a margin either side.
    const std::string dialogShown =
        "wait 5\n"
        "expect scene == startup\n"
        "expect active Canvas/DownloadNewGameDialog == true\n"
        "expect active Canvas/Loading_Panel_NativeAd == false\n"
        "print ads\n"
        "print links\n";
    // The dialog was up for 5 s with a configured wait of 1 s and the scene had not changed, so
    // the countdown starts after the click. From there 0.25 s for the SDK and 1 s of waiting make
    // 1.25 s, inside the 1.5 s allowed here.
    const std::string handOverAfterDialog =
        "expect active Canvas/DownloadNewGameDialog == false\n"
        "expect active Canvas/Loading_Panel_NativeAd == true\n"
        "print links\n"
        "wait 1.5\n"
        "expect scene == GUI\n"
        "print ads\n";
    const auto linksAfterControl = [](std::size_t n) {
        return [n](const std::string& out) {
            EXPECT_EQ(firstCalls(printed(out, "ad")), startUpAndHandOver())
                << "the ad start-up ran after the control";
            // Counts the links of both prints together, the one before the click and the one after
            // it.
            EXPECT_EQ(printed(out, "link").size(), n) << out;
        };
    };
    // The configured wait runs from the SDK's report at about 0.28 s. A wait of 2.5 s ends near
    // 2.78 s, between the checks at about 2.7 and 3.0 s; the 6 s one ends near 6.28 s, between 6.2
    // and 6.5 s. The last two cases bracket their own limits the same way, between 40.9 and 41.2 s
    // and between 30.9 and 31.2 s.
    const Case cases[] = {
        {"the configured wait after the SDK is ready",
         {{"LoadingWaitTimeOnGameStart", "2.5"}},
         true,
         "frames 1\nexpect scene == startup\nwait 2.7\nexpect scene == startup\nprint ads\n"
         "wait 0.3\nexpect scene == GUI\nprint ads\n",
         [](const std::string& out) {
             EXPECT_EQ(firstCalls(printed(out, "ad")), startUpAndHandOver()) << out;
         }},
        {"an unreadable wait is 6 s",
         {{"LoadingWaitTimeOnGameStart", "abc"}},
         true,
         "wait 6.2\nexpect scene == startup\nwait 0.3\nexpect scene == GUI\n",
         {}},
        {"the download control",
         {{"ShowNewVersionDialog", "1"}, {"LoadingWaitTimeOnGameStart", "1"}},
         true,
         dialogShown + "click Canvas/DownloadNewGameDialog/DownloadButton\n" + handOverAfterDialog,
         linksAfterControl(1)},
        {"the cancel control",
         {{"ShowNewVersionDialog", "1"}, {"LoadingWaitTimeOnGameStart", "1"}},
         true,
         dialogShown + "click Canvas/DownloadNewGameDialog/CancelButton\n" + handOverAfterDialog,
         linksAfterControl(0)},
        {"the cancel control that forces the download",
         {{"ShowNewVersionDialog", "1"},
          {"LoadingWaitTimeOnGameStart", "1"},
          {"ForceDownloadNewGameOnCancelButtonClick", "1"}},
         true,
         dialogShown + "click Canvas/DownloadNewGameDialog/CancelButton\n" + handOverAfterDialog,
         linksAfterControl(1)},
        {"no configuration ever applied",
         {},
         false,
         "wait 40.9\nexpect scene == startup\nexpect active Canvas/Spinner == true\nprint ads\n"
         "wait 0.3\nexpect scene == GUI\n",
         [](const std::string& out) { EXPECT_TRUE(printed(out, "ad").empty()) << out; }},
        {"the SDK never ready",
         {},
         true,
         "ads init-delay never\nwait 30.9\nexpect scene == startup\nprint ads\nwait 0.3\n"
         "expect scene == GUI\n",
         [](const std::string& out) {
             const auto calls = printed(out, "ad");
             const std::vector<std::string> all = startUpCalls();
             // Compared whole, without firstCalls(), because the script prints before the menu
             // loads: one placement call too many fails the case.
             const std::vector<std::string> configured(all.begin(), all.begin() + 5);
             EXPECT_EQ(calls, configured) << "no placement without a ready SDK";
         }},
    };

    // Started with an empty answer because its address has to be known before a record can name
    // it; each case sets the real answer before its run.
    ConfigServer server(ConfigServer::serving(""));
    const engine::testing::TempFolder files;
    const auto passphrase = files.write("passphrase", std::string(kRunPassphrase) + "\n");
    ::chmod(passphrase.c_str(), 0600);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New folders for each case, so nothing one run stores can reach the next.
        const engine::testing::TempFolder data, assets, resources;
        Record record = with(completeRecord(), "xmlURL", server.url());
        for (const auto& [name, value] : c.changes) record = with(record, name, value);
        // The remote and fallback copies say the same, whenever the answer arrives.
        server.answer = ConfigServer::serving(document({record}));
        // Written even when there is no local copy, and the server answers then as well. That case
        // therefore shows that neither of these two sources gets applied on its own.
        resources.write(kPackage, document({record}));
        if (c.localCopy)
            assets.write(std::string(kPackage) + ".xml", EncryptStringSample::StringCipher::Encrypt(
                                                             document({record}), kRunPassphrase));
        // The .hrs ending matters, since printed() recognises the script's lines by it.
        const auto script = files.write("hand_over.hrs", c.script);
        const auto run = engine::testing::runCommand(
            std::string(HR_HAULROAD_EXE) + " --headless --quiet --network lan --data-dir " +
            inQuotes(data.path()) + " --streaming-assets " + inQuotes(assets.path()) +
            " --resources " + inQuotes(resources.path()) + " --passphrase-file " +
            inQuotes(passphrase) + " --script " + inQuotes(script));
        // Not fatal, so the case's own check and the remaining cases still run.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        if (c.check) c.check(run.output);
    }
}

}  // namespace
}  // namespace PelAdSdk::testing
