/*
 * Checks the ad facade from both sides: what its static operations ask of the simulated SDK,
 * recorded as text, and what its fields hold once it has copied the start-up configuration. Cases
 * get a rig of their own, because the copy and the banner creation flags are static and would
 * carry over. The usual order is rig, configuration, facade call, then a comparison of the
 * recorded calls; the configuration has to come before the first facade call, as that call takes
 * the copy. Location lookups are checked through their result and the log instead.
 */
#include "ads/ad_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "startup/ad_ids.h"
#include "tests/ads/ad_rig.h"

namespace {

using ads::testing::AdRig;
using PelAdSdk::AdIDs;
using sdk::ads::BannerPosition;
using Texts = std::vector<std::string>;

constexpr auto kTopLeft = BannerPosition::TopLeft;
constexpr auto kTopRight = BannerPosition::TopRight;

// Each case compares the complete list of recorded calls in order, so a repeated, extra or missing
// call fails just as a wrong argument does.
TEST(AdServiceTest, OperationsReachTheSdkAsThesePlacementCalls) {
    struct Case {
        const char* what;
        std::function<void()> calls;
        Texts sdkCalls;
    } cases[] = {
        {"initBanner twice (the menu entered twice) requests once",
         [] {
             // The first call sets the creation flag and asks for the banner; the second finds the
             // flag set and stops before the SDK, which leaves one createBanner for two calls.
             AdService::initBanner("ban", kTopLeft);
             AdService::initBanner("ban", kTopLeft);
         },
         {R"(createBanner("ban", top-left, 320x50, "", ""))"}},
        {"initBanner asks for the identifier and position it is given",
         [] { AdService::initBanner("other", kTopRight); },
         {R"(createBanner("other", top-right, 320x50, "", ""))"}},
        {"a destroyed banner is not requested again",
         [] {
             // Destroying leaves the creation flag set, so the last call asks nothing: two SDK
             // calls for three operations.
             AdService::initBanner("ban", kTopLeft);
             AdService::destroyBanner();
             AdService::initBanner("ban", kTopLeft);
         },
         {R"(createBanner("ban", top-left, 320x50, "", ""))", R"(destroyBanner("ban"))"}},
        {"initBigBanner requests the big placement whatever it is given",
         [] { AdService::initBigBanner("ban", kTopLeft); },
         {R"(createBanner("big", top-left, 300x250, "", ""))"}},
        {"after the start-up made the big banner, the spike failure's call does nothing",
         [] {
             // The first call sets the flag, so the last one is dropped although it names another
             // identifier. showAd adds its own pair in between: the show, then the request that
             // refills the placement.
             AdService::initBigBanner("big", kTopLeft);
             AdService::showAd("end");
             AdService::initBigBanner("ban", kTopLeft);
         },
         {R"(createBanner("big", top-left, 300x250, "", ""))", R"(showInterstitialAd("end"))",
          R"(requestInterstitialAd("end", "", ""))"}},
        {"each banner has its own creation flag",
         [] {
             // The repeated second banner is dropped by its own flag, which does not hold back the
             // other two: three requests for four calls.
             AdService::initBanner2("ban2", kTopRight);
             AdService::initBanner2("ban2", kTopRight);
             AdService::initBanner("ban", kTopLeft);
             AdService::initBigBanner("big", kTopLeft);
         },
         {R"(createBanner("ban2", top-right, 320x50, "", ""))",
          R"(createBanner("ban", top-left, 320x50, "", ""))",
          R"(createBanner("big", top-left, 300x250, "", ""))"}},
        {"shows and hides reach the SDK without any banner created",
         [] {
             // These operations ignore the creation flags and take their identifiers from the
             // copied configuration. A hide is the same SDK call as a show, with false in place of
             // true.
             AdService::showBanner();
             AdService::hideBanner();
             AdService::showBanner2();
             AdService::hideBanner2();
             AdService::showBigBanner();
             AdService::hideBigBanner();
             AdService::destroyBigBanner();
         },
         {R"(showBanner("ban", true))", R"(showBanner("ban", false))",
          R"(showBanner("ban2", true))", R"(showBanner("ban2", false))",
          R"(showBanner("big", true))", R"(showBanner("big", false))", R"(destroyBanner("big"))"}},
        {"showAd shows once, then requests the same placement once",
         [] { AdService::showAd("x"); },
         {R"(showInterstitialAd("x"))", R"(requestInterstitialAd("x", "", ""))"}},
        {"identifiers go to the SDK as they are, empty too",
         [] {
             // Spaces are not trimmed, and an empty identifier is passed on here rather than
             // refused as showRewardVideo does.
             AdService::loadAd("");
             AdService::showAd(" sel ");
         },
         {R"(requestInterstitialAd("", "", ""))", R"(showInterstitialAd(" sel "))",
          R"(requestInterstitialAd(" sel ", "", ""))"}},
        {"a rewarded video is requested with nothing but its identifier",
         [] { AdService::loadRewardedVideo("vid"); },
         {R"(requestRewardedVideo("vid", [], null, null, 99999, 99999, null))"}},
        {"both rewarded-video shows pass no custom data",
         [] {
             AdService::ShowRewardedVideo("vid");
             AdService::showRewardVideo("vid");
         },
         {R"(showRewardedVideo("vid", null))", R"(showRewardedVideo("vid", null))"}},
        {"showRewardVideo(\"\") shows nothing, the empty text being the refused placement",
         [] { AdService::showRewardVideo(""); },
         {}},
        {"an application open is reported without a store identifier",
         [] { AdService::reportApplicationOpen(); },
         {"reportApplicationOpen(null)"}},
        {"the members that only compare or do nothing call nothing",
         [] {
             // None of these may reach the SDK, not even with an argument that names a configured
             // placement, as "end" does.
             AdService::initializeRewardVideo("vid");
             AdService::requestRewardVideo("");
             AdService::setBannerKeywords("trucks");
             AdService::destroyAd("3");
             AdService::showLogs(true);
             (void)AdService::getAdPosition("end");
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig gives each case cleared flags, a fresh copy and an empty call list. The
        // configuration follows it and precedes the case's calls, since the first of them fixes
        // the identifiers.
        AdRig rig;
        AdRig::applyConfiguration();
        c.calls();
        EXPECT_EQ(rig.calls(), c.sdkCalls);
    }
}

TEST(AdServiceTest, FirstUseCopiesEachIdentifierFromItsConfigurationField) {
    AdRig rig;
    // Every configuration field gets its own value, so a field copied from the wrong
    // place shows.
    using Member = std::string AdService::Fields::*;
    // `from` points at a static configuration text and `to` at a member of the facade's copy, so
    // one table both fills the source and checks the target.
    struct Copy {
        AdIDs::Text* from;
        Member to;
    } copies[] = {
        {&AdIDs::_bannerAdUnitId, &AdService::Fields::_bannerAdUnitId},
        {&AdIDs::_bannerAdUnit2Id, &AdService::Fields::_bannerAdUnitId2},
        {&AdIDs::_BigBannerAdUnitId, &AdService::Fields::_BigBannerAdUnitId},
        {&AdIDs::_interstitialOnSelectionId, &AdService::Fields::_interstitialOnSelectionId},
        {&AdIDs::_interstitialOnGpEndId, &AdService::Fields::_interstitialOnGpEndId},
        {&AdIDs::_interstitialOnExit, &AdService::Fields::_interstitialOnExit},
        {&AdIDs::_AdcolonyAppID_Android, &AdService::Fields::_AdcolonyAppID_Android},
        {&AdIDs::_AdcolonyBannerID, &AdService::Fields::_AdcolonyBannerID},
        {&AdIDs::_AdcolonyInterstitialID, &AdService::Fields::_AdcolonyInterstitialID},
        {&AdIDs::_AdcolonyRewardedVideoID, &AdService::Fields::_AdcolonyRewardedVideoID},
        {&AdIDs::_LevelSelectionId, &AdService::Fields::_LevelSelectionId},
        {&AdIDs::_ModeSelectionId, &AdService::Fields::_ModeSelectionId},
        {&AdIDs::_SingleVSMultiplayerId, &AdService::Fields::_SingleVSMultiplayerId},
        {&AdIDs::_SnapAndroidAppID, &AdService::Fields::_SnapAndroidAppID},
        {&AdIDs::_VideoOnRewardId, &AdService::Fields::_VideoOnRewardId},
        {&AdIDs::_NativeAdID, &AdService::Fields::_NativeAdID},
        {&AdIDs::UnityAdID, &AdService::Fields::_UnityAdID},
    };
    // Written before the facade is first used, because later writes would not be copied. The index
    // makes each text unique: the first row holds "id-0" and the last, UnityAdID, "id-16".
    for (std::size_t i = 0; i < std::size(copies); ++i) *copies[i].from = "id-" + std::to_string(i);
    // Placements the configuration has no entry for, and the location codes in order.
    const std::pair<Member, const char*> fixed[] = {
        {&AdService::Fields::_interstitialOnStartId, ""},
        {&AdService::Fields::_interstitialOnPause, ""},
        {&AdService::Fields::_HeyZappVideoRewardId, ""},
        {&AdService::Fields::_interstitialOnExtra1, ""},
        {&AdService::Fields::_interstitialOnExtra2, ""},
        {&AdService::Fields::_interstitialOnExtra3, ""},
        {&AdService::Fields::_interstitialOnExtra4, ""},
        {&AdService::Fields::_interstitialOnDefault, ""},
        {&AdService::Fields::_locDefault, "0"},
        {&AdService::Fields::_locMainMenuScene, "1"},
        {&AdService::Fields::_locSelectionScene, "2"},
        {&AdService::Fields::_locGameOver, "3"},
        {&AdService::Fields::_locGamePause, "4"},
        {&AdService::Fields::_locGameExit, "5"},
        {&AdService::Fields::_locExtra1, "6"},
        {&AdService::Fields::_locExtra2, "7"},
        {&AdService::Fields::_locExtra3, "8"},
        {&AdService::Fields::_locExtra4, "9"},
    };

    // The first facade use of this test, and so the moment of the copy.
    const AdService::Fields& f = AdService::fields();
    for (std::size_t i = 0; i < std::size(copies); ++i)
        EXPECT_EQ(f.*copies[i].to, "id-" + std::to_string(i)) << i;
    // Compared with literals while the configuration holds its "id-" texts, so a value wrongly
    // taken from there would show.
    for (const auto& [member, value] : fixed) EXPECT_EQ(f.*member, value);
    // Taking the copy requests no banner, so the three creation flags are still false.
    EXPECT_FALSE(f.bannerInit || f.banner2Init || f.BigbannerInit);
}

TEST(AdServiceTest, AConfigurationAppliedAfterTheFirstUseOfAnyMemberDoesNotReachTheFacade) {
    // Whichever member is used first takes the snapshot, even one that does nothing.
    const std::pair<const char*, std::function<void()>> firstUses[] = {
        {"fields", [] { (void)AdService::fields(); }},
        {"showLogs", [] { AdService::showLogs(false); }},
        {"setBannerKeywords", [] { AdService::setBannerKeywords(""); }},
        {"destroyAd", [] { AdService::destroyAd(""); }},
        {"initializeRewardVideo", [] { AdService::initializeRewardVideo(""); }},
        {"requestRewardVideo", [] { AdService::requestRewardVideo(""); }},
        {"getAdPosition", [] { (void)AdService::getAdPosition(""); }},
        {"loadAd", [] { AdService::loadAd("x"); }},
        {"showAd", [] { AdService::showAd("x"); }},
        {"loadRewardedVideo", [] { AdService::loadRewardedVideo("x"); }},
        {"ShowRewardedVideo", [] { AdService::ShowRewardedVideo("x"); }},
        {"showRewardVideo", [] { AdService::showRewardVideo("x"); }},
        {"reportApplicationOpen", [] { AdService::reportApplicationOpen(); }},
        {"initBanner2", [] { AdService::initBanner2("x", kTopRight); }},
        {"hideBanner2", [] { AdService::hideBanner2(); }},
    };
    // Each row needs a new rig: with the copy of the row before still in place, the row's member
    // would not be the first use.
    for (const auto& [member, use] : firstUses) {
        SCOPED_TRACE(member);
        AdRig rig;  // the configuration still at its defaults
        use();
        // Comes too late on purpose. Had it reached the facade, the calls below would carry "ban",
        // "big" and "end" instead of empty identifiers.
        AdRig::applyConfiguration();
        // Some first uses, such as loadAd and hideBanner2, reach the SDK themselves. Dropping
        // their calls lets all rows share one expected list.
        rig.net->clearCalls();
        // Still asks the SDK after each of the first uses, since the one banner created among them
        // is the second, which has its own flag.
        AdService::initBanner(AdService::fields()._bannerAdUnitId, kTopLeft);
        AdService::showBigBanner();
        AdService::showAd(AdService::fields()._interstitialOnGpEndId);
        EXPECT_EQ(rig.calls(),
                  (Texts{R"(createBanner("", top-left, 320x50, "", ""))", R"(showBanner("", true))",
                         R"(showInterstitialAd(""))", R"(requestInterstitialAd("", "", ""))"}));
    }
}

// The lookup compares the placement with the identifiers in a fixed order and returns the code of
// the first match. Configured, "" equals both the start and the pause identifier; start comes
// first, so the answer is "1" and not "4". Without a match the answer is the default code "0".
TEST(AdServiceTest, LocationOfAPlacementIsTheFirstMatchAndAnUnknownOneIsLogged) {
    struct Case {
        bool configured;
        const char* placement;
        const char* location;
    } cases[] = {
        {true, "", "1"},      // the start interstitial's identifier is empty
        {true, "sel", "2"},   // menu interstitial
        {true, "end", "3"},   // game over
        {true, "exit", "5"},  // exit
        {true, "5", "5"},     // the exit code itself
        {true, "4", "0"},     // the pause placement is empty, so nothing gives "4"
        {true, "ban", "0"},   // a banner is no interstitial placement
        {false, "", "1"},     // unconfigured: every identifier is empty; start wins
        {false, "sel", "0"},
    };
    // The unknown placements log on purpose, so the echo is off for the loop and switched on again
    // after it.
    engine::Log::setEcho(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.configured ? "configured " : "unconfigured ") + c.placement);
        AdRig rig;
        if (c.configured) AdRig::applyConfiguration();
        // Marks the end of the log, so that a line from an earlier case cannot count for this one.
        const auto before = engine::Log::lastSerial();
        EXPECT_EQ(AdService::getAdPosition(c.placement), c.location);
        const bool logged = engine::Log::containsSince(
            std::string("Unknown location for Ad ID: ") + c.placement, before);
        // Both directions matter: a "0" has to leave the log line, and a known placement must not.
        EXPECT_EQ(logged, std::string(c.location) == "0");
        // A lookup asks nothing of the SDK, whether or not it finds a match.
        EXPECT_TRUE(rig.calls().empty());
    }
    engine::Log::setEcho(true);
}

TEST(AdServiceTest, AFailingBannerRequestPassesToTheCallerAndIsNotRepeated) {
    // The ad start-up falls back to the standard banner when the big one throws; the
    // flag was set before the SDK was asked, so the next call asks nothing.
    AdRig rig;
    AdRig::applyConfiguration();
    // A failing createBanner is still recorded before it throws, which is why the expected list
    // below holds one call.
    rig.net->failCallsNamed("createBanner");
    EXPECT_THROW(AdService::initBigBanner("big", kTopLeft), std::runtime_error);
    EXPECT_TRUE(AdService::fields().BigbannerInit);
    // The flag stops this call before the SDK, so it neither throws nor adds to the list.
    AdService::initBigBanner("big", kTopLeft);
    EXPECT_EQ(rig.calls(), (Texts{R"(createBanner("big", top-left, 300x250, "", ""))"}));
}

}  // namespace
