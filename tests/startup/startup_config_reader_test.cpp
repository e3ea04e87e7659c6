/*
 * Parses documents built from attribute records, runs the start-up reader over them and inspects
 * the static holders it fills. Records are applied in order, one attribute at a time: a later
 * record overwrites what it carries, and an optional attribute it lacks keeps the earlier value. A
 * failure part-way undoes nothing already applied. Because the holders are static, the fixture
 * builds on HolderReset.
 */
#include "startup/startup_config_reader.h"

#include <gtest/gtest.h>

#include "tests/startup/config_documents.h"

namespace PelAdSdk {
namespace {

using namespace testing;

/// A local copy: what the start-up reader requires and a few optional values.
Record localRecord() {
    return {{"xmlURL", "https://ads.example/remote.xml"},
            {"UnityAdID", "unity-1"},
            {"ShowNewVersionDialog", "0"},
            {"LoadingWaitTimeOnGameStart", "3"},
            {"_bannerAdUnitId", "banner-1"},
            {"_BigBannerAdUnitId", "big-1"},
            {"_interstitialOnSelectionId", "sel-1"},
            {"_interstitialOnGpEndId", "end-1"},
            {"_interstitialOnExit", "exit-1"},
            {"_VideoOnRewardId", "video-1"},
            {"_NativeAdID", "native-1"},
            {"SnapAndroidAppID", "snap-1"}};
}

struct StartupConfigReaderTest : HolderReset {
    void read(const std::string& text) {
        StartupConfigReader::read(ConfigDocument::parse(text, DoctypeRule::Refuse, "local copy"));
    }
    // Turns the thrown error into its kind for comparison. Exceptions of other types pass through
    // and fail the test.
    ConfigError::Kind failureOf(const std::string& text) {
        try {
            read(text);
        } catch (const ConfigError& e) {
            return e.kind();
        }
        // Records the failure explicitly, because the value returned below is only a filler and
        // would otherwise satisfy a test expecting Malformed.
        ADD_FAILURE() << "the reader completed";
        return ConfigError::Kind::Malformed;
    }
};

TEST_F(StartupConfigReaderTest, AppliesItsAttributesAndIgnoresTheClientsOwn) {
    read(document({completeRecord()}));
    EXPECT_EQ(GameStartScript::xmlURL, "https://ads.example/remote.xml");
    // The value repeats the attribute's name, so one stored in the wrong holder would show.
    EXPECT_EQ(AdIDs::UnityAdID, "id-UnityAdID");
    EXPECT_EQ(AdIDs::ShowMiniAdIconOnGameStart, "1");
    EXPECT_EQ(AdIDs::_SnapAndroidAppID, "id-SnapAndroidAppID");
    // The scrambled identifiers, "BackFillEnabled" and the packages are the client's.
    EXPECT_FALSE(AdIDs::AdmobBannerID);
    EXPECT_FALSE(AdIDs::StartAppID);
    EXPECT_FALSE(MorrowAds::CrossPromoPackages);
    EXPECT_TRUE(MorrowAds::PackageA.empty());
    // A separate holder from GameStartScript::xmlURL checked above, which the same attribute did
    // fill.
    EXPECT_TRUE(MorrowAds::xmlURL.empty());
}

TEST_F(StartupConfigReaderTest, TwoRecordsAndMissingOptionalAttributes) {
    // Only the first record carries "ShowNewVersionDialog"; the second lacks the
    // optional "SnapAndroidAppID" as well, and still completes.
    Record first = with(localRecord(), "ShowNewVersionDialog", "1");
    Record second = with(without(localRecord(), {"ShowNewVersionDialog", "SnapAndroidAppID"}),
                         "_bannerAdUnitId", "banner-2");
    read(document({first, second}));
    // The first record set "1" and the second does not carry the attribute, so its absence must
    // not clear the value.
    EXPECT_EQ(AdIDs::ShowNewVersionDialog, "1");
    // Both records carry this one: "banner-1" is applied first, then replaced.
    EXPECT_EQ(AdIDs::_bannerAdUnitId, "banner-2");
    EXPECT_EQ(AdIDs::_SnapAndroidAppID, "snap-1");
    EXPECT_FALSE(AdIDs::ShowBigBannerOnGameStart) << "never given: still absent";
    EXPECT_EQ(AdIDs::_bannerAdUnit2Id, "") << "never given: still the empty text";
}

TEST_F(StartupConfigReaderTest, AMissingRequiredAttributeStopsThere) {
    // Without "xmlURL", the first attribute read, nothing of the copy applies.
    EXPECT_EQ(failureOf(document({without(localRecord(), {"xmlURL"})})),
              ConfigError::Kind::MissingAttribute);
    EXPECT_TRUE(adIdsUntouched());
    EXPECT_TRUE(GameStartScript::xmlURL.empty());

    // A second record without "_interstitialOnExit": its values before that stay.
    Record second =
        with(with(without(localRecord(), {"_interstitialOnExit"}), "UnityAdID", "unity-2"),
             "_VideoOnRewardId", "video-2");
    // The first record applies in full. The second then sets "unity-2" and stops at the missing
    // attribute, before its "video-2" is reached, so the holders end up with a mix of both
    // records.
    EXPECT_EQ(failureOf(document({localRecord(), second})), ConfigError::Kind::MissingAttribute);
    EXPECT_EQ(AdIDs::UnityAdID, "unity-2");
    // Both records carry "end-1", so this shows that the value survives the stop, not which record
    // it came from.
    EXPECT_EQ(AdIDs::_interstitialOnGpEndId, "end-1");
    EXPECT_EQ(AdIDs::_VideoOnRewardId, "video-1") << "read after the stop";
}

TEST_F(StartupConfigReaderTest, RefusesADocumentTypeDeclaration) {
    const std::string text = document({localRecord()}, "<!DOCTYPE AdConfig>\n");
    // The record has all the required attributes, so the declaration alone causes the failure, and
    // it must do so before anything is applied.
    EXPECT_EQ(failureOf(text), ConfigError::Kind::DoctypeRefused);
    EXPECT_TRUE(adIdsUntouched());
    EXPECT_TRUE(GameStartScript::xmlURL.empty());
}

}  // namespace
}  // namespace PelAdSdk
