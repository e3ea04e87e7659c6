/*
 * Feeds generated configuration documents through the parser and the client's reader, then
 * inspects what ended up in the static holders and the key-value store. The holders are
 * process-wide, so the fixture resets them around each test, and tests that loop over cases do it
 * again themselves where leftovers would hide a result. The cases fix the order in which a record
 * is read, what a failure leaves behind, and which texts are turned down before a single value is
 * applied.
 */
#include "startup/client_config_reader.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/memory_store.h"
#include "startup/startup_config_reader.h"
#include "tests/startup/config_documents.h"

namespace PelAdSdk {
namespace {

using namespace testing;

// Adds a fresh in-memory store per test to the holder resets of the base. The store is an ordinary
// member, so a loop over cases has to replace it by hand.
struct ClientConfigReaderTest : HolderReset {
    engine::MemoryStore store;

    // Parsing finishes before the reader is entered, so a malformed text throws while holders and
    // store are still untouched. A missing attribute is found later, by the reader, when earlier
    // values may already be applied.
    void read(const std::string& text) {
        ClientConfigReader::read(
            ConfigDocument::parse(text, DoctypeRule::IgnoreDefinitions, "remote copy"), store);
    }
    /// Reads `text`, expecting it to stop with `kind`; returns the error message.
    std::string readFailing(const std::string& text, ConfigError::Kind kind) {
        // Only ConfigError is caught; another exception type would escape and fail the test by
        // itself. A wrong kind is reported but the message is still returned, so the caller's own
        // checks go on.
        try {
            read(text);
        } catch (const ConfigError& e) {
            EXPECT_EQ(e.kind(), kind) << e.what();
            return e.what();
        }
        ADD_FAILURE() << "the reader completed";
        return {};
    }
    // A slot holding an empty string counts as present here; only an optional without a value is
    // absent.
    bool slotsAbsent() const {
        return std::all_of(MorrowAds::arrpackages.begin(), MorrowAds::arrpackages.end(),
                           [](const auto& slot) { return !slot; });
    }
};

TEST_F(ClientConfigReaderTest, ACompleteRecordFillsTheHoldersAndTheStore) {
    read(document({completeRecord()}));

    EXPECT_EQ(AdIDs::AdmobBannerID, "ZZAdmobBanner") << "scrambled identifiers are unscrambled";
    EXPECT_EQ(AdIDs::StartAppID, "ZZStartApp");
    EXPECT_EQ(AdIDs::UnityAdID, "id-UnityAdID");
    EXPECT_EQ(AdIDs::_AdcolonyAppID_Android, "id-AdcolonyAppID_Android");
    EXPECT_EQ(AdIDs::_SnapAndroidAppID, "id-SnapAndroidAppID");
    EXPECT_EQ(AdIDs::LoadingWaitTimeOnGameStart, "4.5");
    EXPECT_TRUE(MorrowAds::isBackFilledEnabled);
    // The package attributes are kept as the full icon address, not shortened to the package name.
    EXPECT_EQ(MorrowAds::PackageC, "https://icons.example/moreadicons/com.game.PackageC.png");
    EXPECT_EQ(MorrowAds::arrpackages[4], MorrowAds::PackageE);
    EXPECT_EQ(MorrowAds::xmlURL, "https://ads.example/remote.xml");
    EXPECT_TRUE(GameStartScript::xmlURL.empty()) << "the start-up reader's field is not touched";

    // The default of -1 tells a stored 0 from a missing key, which matters for the second switch,
    // whose text is "0".
    EXPECT_EQ(store.getInt("EnableDelayForbuttonsOnDialogs", -1), 1);
    EXPECT_EQ(store.getInt("EnableDelayForLevelSelectionLoadingPanel", -1), 0);
    EXPECT_EQ(store.getString("StartAppID"), "ZZStartApp");
}

/// Counts the groups of writes it is given, and the writes made outside a group.
struct GroupCountingStore final : engine::Store {
    engine::MemoryStore entries;
    std::vector<std::size_t> groups;  // the size of each group
    int single = 0;
    bool inGroup = false;

    std::int32_t getInt(std::string_view k, std::int32_t f) const override {
        return entries.getInt(k, f);
    }
    std::string getString(std::string_view k, std::string_view f) const override {
        return entries.getString(k, f);
    }
    bool hasKey(std::string_view k) const override { return entries.hasKey(k); }
    bool setInt(std::string_view k, std::int32_t v) override {
        // Adds 1 outside a group and 0 inside one, so `single` stays 0 as long as writes go
        // through writeTogether().
        single += !inGroup;
        return entries.setInt(k, v);
    }
    bool setString(std::string_view k, std::string_view v) override {
        single += !inGroup;
        return entries.setString(k, v);
    }
    bool deleteKey(std::string_view k) override {
        single += !inGroup;
        return entries.deleteKey(k);
    }
    bool writeTogether(std::span<const engine::StoreWrite> writes) override {
        groups.push_back(writes.size());
        inGroup = true;
        // The base implementation can reach `entries` only through the overridden setters above,
        // so the flag must be up while it runs or its writes would be counted as single ones.
        const bool saved = Store::writeTogether(writes);
        inGroup = false;
        return saved;
    }
};

TEST_F(ClientConfigReaderTest, ItsStoreWritesAreSavedAsOneGroup) {
    GroupCountingStore counting;
    ClientConfigReader::read(ConfigDocument::parse(document({completeRecord()}),
                                                   DoctypeRule::IgnoreDefinitions, "remote copy"),
                             counting);
    // One group of three: the two delay switches and "StartAppID". Splitting them into several
    // groups would change the vector even if the stored values stayed the same.
    EXPECT_EQ(counting.groups, std::vector<std::size_t>{3});
    EXPECT_EQ(counting.single, 0);
    EXPECT_EQ(counting.entries.getString("StartAppID"), "ZZStartApp");
}

TEST_F(ClientConfigReaderTest, LaterRecordsWinPerAttributeAndMissingOptionalsKeepTheirValue) {
    // The complete record has "0" here, so the "1" expected at the end can come only from this
    // first record.
    Record first = with(completeRecord(), "ShowNewVersionDialog", "1");
    Record second =
        with(without(completeRecord(), {"ShowNewVersionDialog", "EnableDelayForbuttonsOnDialogs"}),
             "UnityAdID", "second-unity");
    // Both records are applied in document order, attribute by attribute. The second lacks
    // ShowNewVersionDialog, so "1" survives, while its UnityAdID replaces the first one's.
    read(document({first, second}));
    EXPECT_EQ(AdIDs::ShowNewVersionDialog, "1");
    EXPECT_EQ(AdIDs::UnityAdID, "second-unity");
    EXPECT_EQ(store.getInt("EnableDelayForbuttonsOnDialogs"), 1) << "written by the first only";
}

TEST_F(ClientConfigReaderTest, ARemoteCopyLackingAnOptionalKeepsTheLocalCopysValue) {
    // The start-up reader fills the same AdIDs holders, and no reset follows, so the second read
    // meets the values of the first. "0" differs from the complete record's "1", which makes the
    // surviving value recognisable.
    StartupConfigReader::read(
        ConfigDocument::parse(document({with(completeRecord(), "ShowMiniAdIconOnGameStart", "0")}),
                              DoctypeRule::Refuse, "local copy"));
    read(document({with(without(completeRecord(), {"ShowMiniAdIconOnGameStart"}), "UnityAdID",
                        "remote-unity")}));
    EXPECT_EQ(AdIDs::ShowMiniAdIconOnGameStart, "0");
    EXPECT_EQ(AdIDs::UnityAdID, "remote-unity");
}

TEST_F(ClientConfigReaderTest, AMissingRequiredAttributeStopsWhereItIsRead) {
    // Each row removes one required attribute, and the flags show how far the reader got. Without
    // "UnityAdID", for example, the network ids are set and the packages are joined, but the
    // placement ids are not. Without "_NativeAdID" all three stages are done and only the end of
    // the record is missing.
    struct Case {
        const char* missing;
        bool networkIdsSet;  // read first of all
        bool packagesJoined;
        bool placementsSet;  // "UnityAdID" ... "_VideoOnRewardId"
    } cases[] = {
        {"AdmobBanner", false, false, false},
        {"StartApp", true, false, false},
        {"BackFillEnabled", true, false, false},
        {"PackageC", true, false, false},
        {"UnityAdID", true, true, false},
        {"_NativeAdID", true, true, true},
        {"xmlURL", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // Values left by the previous case would make later stages look reached, so both the
        // static holders and the store start empty for each row.
        HolderReset::resetAll();
        store = engine::MemoryStore();
        const std::string message = readFailing(document({without(completeRecord(), {c.missing})}),
                                                ConfigError::Kind::MissingAttribute);
        // Records are counted from 1 in the message, and the attribute is named right after the
        // opening quote.
        EXPECT_NE(message.find(std::string("record 1 lacks the required attribute \"") + c.missing),
                  std::string::npos)
            << message;
        EXPECT_EQ(AdIDs::AdmobBannerID.has_value(), c.networkIdsSet);
        EXPECT_EQ(MorrowAds::CrossPromoPackages.has_value(), c.packagesJoined);
        // `_VideoOnRewardId` starts as an empty text rather than absent, so has_value() could not
        // tell whether it was read; the comparison with the document's value can.
        EXPECT_EQ(AdIDs::_VideoOnRewardId == "id-_VideoOnRewardId", c.placementsSet);
        // A stop does not discard what was already gathered for the store: with "_NativeAdID"
        // missing, the delay switch is saved although "StartAppID" is not.
        EXPECT_EQ(store.hasKey("EnableDelayForbuttonsOnDialogs"), c.placementsSet);
        EXPECT_TRUE(slotsAbsent()) << "the slots are filled at the end of a record";
        EXPECT_FALSE(store.hasKey("StartAppID")) << "not written after a stop";
    }
}

TEST_F(ClientConfigReaderTest, SwitchTextsAndJoinedPackages) {
    // The two switches follow different rules. Back-filling looks for a lower-case t, so "not"
    // turns it on and "True" does not. The delay switch is an exact comparison, so " 1" and "1 "
    // both store 0.
    struct Case {
        const char* backFill;
        bool backFillOn;  // on when the text holds a lower-case t
        const char* delay;
        int stored;  // only exactly "1" stores 1
    } cases[] = {
        {"true", true, "1", 1},  {"True", false, " 1", 0}, {"t", true, "1 ", 0},
        {"TRUE", false, "2", 0}, {"false", false, "", 0},  {"not", true, "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.backFill);
        Record r = with(completeRecord(), "BackFillEnabled", c.backFill);
        read(document({with(r, "EnableDelayForLevelSelectionLoadingPanel", c.delay)}));
        EXPECT_EQ(MorrowAds::isBackFilledEnabled, c.backFillOn);
        // Each row overwrites the value of the row before, so no reset is needed; -1 would show
        // that nothing was written.
        EXPECT_EQ(store.getInt("EnableDelayForLevelSelectionLoadingPanel", -1), c.stored);
        EXPECT_EQ(AdIDs::EnableDelayForLevelSelectionLoadingPanel, c.delay) << "the text is kept";
    }

    Record r = completeRecord();
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, std::string>>{{"PackageA", "a"},
                                                          {"PackageB", "b"},
                                                          {"PackageC", ""},
                                                          {"PackageD", "d"},
                                                          {"PackageE", "e"}}) {
        r = with(r, name, value);
    }
    read(document({r}));
    // The empty PackageC still takes its place, which leaves two separators side by side. Dropping
    // it would shift the later packages by one position.
    EXPECT_EQ(MorrowAds::CrossPromoPackages, "a*b**d*e");
    // Present but empty: an empty attribute fills its slot, unlike a missing one, which stops the
    // reader.
    EXPECT_EQ(MorrowAds::arrpackages[2], "");
}

// Three near misses: two names that differ in case, and a correctly named element one level too
// deep. A document without a single record is no error, it just changes nothing.
TEST_F(ClientConfigReaderTest, OnlyExactIdsElementsOfTheRootAreRecords) {
    const std::string text = "<AdConfig>\n" + element("ids", completeRecord()) +
                             element("Ids", completeRecord()) + "  <Group>\n" +
                             element("IDs", completeRecord()) + "  </Group>\n</AdConfig>";
    read(text);
    EXPECT_TRUE(adIdsUntouched());
    EXPECT_FALSE(MorrowAds::CrossPromoPackages);
    EXPECT_FALSE(store.hasKey("StartAppID"));
}

/// The complete record's document with its UnityAdID value written as `raw` (unescaped).
std::string withRawUnityAdId(const std::string& raw) {
    std::string text = document({completeRecord()});
    // The quotes are part of the search text, so the whole attribute value is matched and the
    // replacement has to bring its own. Working on the finished text keeps `raw` from being
    // escaped by the builder.
    const std::string value = "\"id-UnityAdID\"";
    return text.replace(text.find(value), value.size(), "\"" + raw + "\"");
}

// A text that breaks XML's rules must be turned down as a whole, even when the fault lies behind a
// complete record, as in the rows that append something to the good document.
TEST_F(ClientConfigReaderTest, AMalformedDocumentAppliesNothing) {
    const std::string good = document({completeRecord()});
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"cut off", good.substr(0, good.size() / 2), ""},
        {"two roots", good + "<AdConfig/>", "more than one root element"},
        {"a repeated attribute", "<AdConfig><IDs UnityAdID=\"1\" UnityAdID=\"2\"/></AdConfig>",
         "repeats the attribute"},
        {"an empty answer", "", ""},
        // The parser lets these pass; XML does not.
        {"a bare &", withRawUnityAdId("a & b"), "line 2, column 583: a bare '&'"},
        {"an undeclared entity", withRawUnityAdId("&nbsp;"), "the undeclared entity '&nbsp;'"},
        {"< in an attribute", withRawUnityAdId("a<b"), "'<' inside an attribute value"},
        {"text outside the root", good + "trailing", "text outside the root element"},
        {"]]> in text", "<AdConfig>]]></AdConfig>", "\"]]>\" in text"},
        {"-- in a comment", "<!-- a -- b -->\n" + good, "\"--\" inside a comment"},
        {"a late XML declaration", good + "<?xml version=\"1.0\"?>",
         "an XML declaration that is not at the very start"},
        {"invalid UTF-8", withRawUnityAdId("\xC3("), "the text is not UTF-8"},
        {"a control character", withRawUnityAdId("a\x01"), "a character XML does not allow"},
        {"a surrogate", withRawUnityAdId("&#xD800;"), "a character reference"},
        {"past U+10FFFF", withRawUnityAdId("&#x110000;"), "a character reference"},
        {"NUL, which cut the value short", withRawUnityAdId("&#0;id"), "a character reference"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = readFailing(c.text, ConfigError::Kind::Malformed);
        // An empty expected message is found at position 0 in any text, so those rows check only
        // the error kind.
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_TRUE(adIdsUntouched());
        EXPECT_FALSE(store.hasKey("EnableDelayForbuttonsOnDialogs"));
    }
    // What XML does allow still reads: references, CDATA, a leading declaration.
    read("<?xml version=\"1.0\"?>\n<!-- ok - fine -->" +
         withRawUnityAdId("&#x1F69A;&#65;&lt;&amp;") + "<!-- & < -->\n");
    // The four references resolve in order: U+1F69A, then 65 as "A", then "<" and "&". The markup
    // characters inside the comments are not faults.
    EXPECT_EQ(AdIDs::UnityAdID, "\U0001F69AA<&");
}

TEST_F(ClientConfigReaderTest, ADoctypeIsAcceptedButItsEntitiesAreNeverExpanded) {
    // Each level multiplies the one below by ten: expanded, lol9 would be 10^9
    // copies. A reference to an external file must not pull the file in either.
    std::string declarations = "<!ENTITY lol0 \"lol\">\n";
    // Level i holds ten references to level i - 1, so the declarations stay short while a full
    // expansion would not.
    for (int i = 1; i <= 9; ++i) {
        declarations += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) declarations += "&lol" + std::to_string(i - 1) + ";";
        declarations += "\">\n";
    }
    declarations += "<!ENTITY secret SYSTEM \"file:///etc/passwd\">\n";
    Record r = with(completeRecord(), "UnityAdID", "&lol9;");
    std::string text = document({r}, "<!DOCTYPE AdConfig [\n" + declarations + "]>\n");
    // The builder escapes values; put the references back in as references.
    for (std::string from = "&amp;lol9;"; text.find(from) != std::string::npos;) {
        // Ends by itself, because the text put in no longer contains the escaped form that is
        // searched for.
        text.replace(text.find(from), from.size(), "&lol9;");
    }
    // 13 is the length of "id-AdMobAppID", so exactly that value is replaced and the quotes around
    // it stay.
    text.replace(text.find("id-AdMobAppID"), 13, "&secret;");

    read(text);
    // The reference comes through as its own literal characters: neither expanded nor turned into
    // an error, unlike an undeclared entity in a document without a DOCTYPE.
    EXPECT_EQ(AdIDs::UnityAdID, "&lol9;");
    EXPECT_EQ(AdIDs::AdMobAppID, "&secret;");
    EXPECT_EQ(AdIDs::_NativeAdID, "id-_NativeAdID") << "and the rest reads as usual";
}

TEST_F(ClientConfigReaderTest, DebugLinesOnlyWithTheSwitchOn) {
    read(document({completeRecord()}));
    UtilsPelSdk::isDebugOn = true;
    // Taken after the first read, so only lines logged by the second one can satisfy the checks
    // below.
    const std::uint64_t mark = engine::Log::lastSerial();
    read(document({with(completeRecord(), "AdmobInter", "abc")}));
    // "abc" has 3 characters, so the identifier becomes an empty text, not an absent one. That is
    // also why the ADMOB INTER ID line of the summary ends after its colon.
    EXPECT_EQ(AdIDs::AdmobInterID, "") << "4 characters or fewer unscramble to nothing";
    const std::string summary =
        "ADMOB BANNER ID: ZZAdmobBanner\nADMOB INTER ID: \n"
        "LEADBOLT APP TRACKER ID: ZZLeadboltAppTrackerID\nHEYZAP PUBLISHER KEY: "
        "ZZHeyZapPublisherKey\nGoogle Analytics ID: ZZGoogleAnalyticsID\n"
        "Unity Ad ID: id-UnityAdID\nStartApp Publisher Ad ID: ZZStartApp\nBackfilling is: True";
    EXPECT_TRUE(engine::Log::containsSince(summary, mark));
    EXPECT_TRUE(
        engine::Log::containsSince("Unable to Decrypt ID. Please verify the Encrypted IDs.", mark));
    EXPECT_TRUE(engine::Log::containsSince(*MorrowAds::CrossPromoPackages, mark));
}

}  // namespace
}  // namespace PelAdSdk
