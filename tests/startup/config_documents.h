/*
 * Turns lists of attribute names and values into XML text that the readers can parse. A test
 * starts from a complete record, changes or removes attributes on a copy, and wraps the result in
 * a document; the copies keep one test's edits out of another's record. The same header supplies
 * the fixture base that resets the static holders, and a check that the identifiers among them are
 * still as they were at the start.
 */
#pragma once
// Builds advertising configuration documents for the reader tests, and puts the
// class-wide holders back to their initial state around each test.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "startup/ad_ids.h"
#include "startup/game_start_script.h"
#include "startup/morrow_ads.h"
#include "startup/utils_pel_sdk.h"

namespace PelAdSdk::testing {

using Record = std::vector<std::pair<std::string, std::string>>;

/// Every attribute both readers know, with distinct values; the scrambled ones
/// hold "ZZ" + their name scrambled, so they unscramble to "ZZ" + name.
inline Record completeRecord() {
    Record r;
    for (const char* name : {"AdmobBanner", "AdmobInter", "LeadboltAppTrackerID",
                             "HeyZapPublisherKey", "GoogleAnalyticsID", "StartApp"}) {
        // The unscrambling function also does the scrambling here, which relies on it undoing
        // itself: applied once more by the reader, it gives back "ZZ" plus the name.
        r.emplace_back(name, MorrowAds::decryptID(std::string("ZZ") + name));
    }
    r.emplace_back("BackFillEnabled", "true");
    for (const char* name : {"PackageA", "PackageB", "PackageC", "PackageD", "PackageE"}) {
        r.emplace_back(name,
                       std::string("https://icons.example/moreadicons/com.game.") + name + ".png");
    }
    for (const char* name :
         {"UnityAdID", "AdMobAppID", "_bannerAdUnitId", "_bannerAdUnit2Id", "_BigBannerAdUnitId",
          "_interstitialOnSelectionId", "_interstitialOnGpEndId", "_interstitialOnExit",
          "_VideoOnRewardId", "_NativeAdID", "AdcolonyAppID_Android", "AdcolonyBannerID",
          "AdcolonyInterstitialID", "AdcolonyRewardedVideoID", "_LevelSelectionId",
          "_ModeSelectionId", "_SingleVSMultiplayerId", "SnapAndroidAppID"}) {
        r.emplace_back(name, std::string("id-") + name);
    }
    r.emplace_back("ShowNewVersionDialog", "0");
    r.emplace_back("ShowMiniAdIconOnGameStart", "1");
    r.emplace_back("LoadingWaitTimeOnGameStart", "4.5");
    r.emplace_back("ForceDownloadNewGameOnCancelButtonClick", "0");
    r.emplace_back("EnableDelayForbuttonsOnDialogs", "1");
    r.emplace_back("EnableDelayForLevelSelectionLoadingPanel", "0");
    r.emplace_back("ShowBigBannerOnGameStart", "1");
    r.emplace_back("ShowBigBannerOnMainMenu", "0");
    r.emplace_back("xmlURL", "https://ads.example/remote.xml");
    return r;
}

// Names are compared exactly, and one that is not in the record is ignored without an error, so a
// misspelt name leaves the record complete.
inline Record without(Record r, std::initializer_list<std::string_view> names) {
    std::erase_if(r, [&](const auto& a) {
        return std::find(names.begin(), names.end(), a.first) != names.end();
    });
    return r;
}

// An existing attribute is changed where it stands, so the order is kept and no name appears
// twice; a repeated attribute would make the document malformed. An unknown name goes to the end.
inline Record with(Record r, const std::string& name, const std::string& value) {
    for (auto& a : r) {
        if (a.first == name) {
            a.second = value;
            return r;
        }
    }
    r.emplace_back(name, value);
    return r;
}

// Covers what would break a double-quoted attribute value. Text that is meant to be malformed, or
// to hold a real reference, must therefore be put in after the document is built.
inline std::string escaped(const std::string& value) {
    std::string out;
    for (const char c : value) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The element name is a parameter so that tests can also build elements the readers must pass
// over.
inline std::string element(const std::string& name, const Record& r) {
    std::string text = "  <" + name;
    for (const auto& [key, value] : r) text += " " + key + "=\"" + escaped(value) + "\"";
    return text + "/>\n";
}

/// A document whose root holds one "IDs" element per record.
inline std::string document(const std::vector<Record>& records, const std::string& prolog = "") {
    std::string text = prolog + "<AdConfig>\n";
    for (const Record& r : records) text += element("IDs", r);
    return text + "</AdConfig>\n";
}

/// Resets every class-wide holder before and after each test.
struct HolderReset : ::testing::Test {
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }
    // Static, so that a test looping over cases can call it between them and not only at its start
    // and end.
    static void resetAll() {
        AdIDs::resetForTests();
        MorrowAds::resetForTests();
        UtilsPelSdk::resetForTests();
        GameStartScript::resetForTests();
    }
};

/// Whether every AdIDs field still holds its initial value.
inline bool adIdsUntouched() {
    // Initial values differ by kind: names with a leading underscore, such as _NativeAdID, start
    // as an empty text, while the others, such as UnityAdID, start without a value.
    for (const AdIDs::Field& f : AdIDs::fields()) {
        const bool placement = f.name.starts_with('_');
        const AdIDs::Text initial = placement ? AdIDs::Text("") : std::nullopt;
        if (*f.value != initial) return false;
    }
    return true;
}

}  // namespace PelAdSdk::testing
