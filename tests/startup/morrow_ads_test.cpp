/*
 * Checks what MorrowAds::decryptID returns for odd, even and too short texts, and when it logs a
 * complaint. The swap undoes itself for longer inputs, so the first test feeds each result back
 * in. The second takes a log serial before each call and looks only at lines written after it.
 */
#include "startup/morrow_ads.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "startup/utils_pel_sdk.h"

namespace PelAdSdk {
namespace {

constexpr const char* kUnableLine = "Unable to Decrypt ID. Please verify the Encrypted IDs.";

struct DecryptIdTest : ::testing::Test {
    // The debug switch is static and outlives the fixture, so it is put back here before another
    // test runs.
    void TearDown() override { UtilsPelSdk::resetForTests(); }
};

TEST_F(DecryptIdTest, SwapsTheMiddlePairwiseAndKeepsTheEnds) {
    struct Case {
        const char* scrambled;
        const char* plain;
    } cases[] = {
        {"", ""},
        {"abcd", ""},          // 4 characters or fewer give the empty text
        {"abcde", "acbed"},    // odd: everything after the first character is swapped
        {"abcdef", "acbedf"},  // even: the last character stays too
        {"abcdefg", "acbedgf"},
        {"ca-app-pub-3940256099942544/6300978111", "c-apa-pup-b93045206994952446/039087111"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MorrowAds::decryptID(c.scrambled), c.plain) << c.scrambled;
        // A short input such as "abcd" has already become the empty text, so a second pass cannot
        // restore it.
        if (std::string_view(c.scrambled).size() > 4) {
            EXPECT_EQ(MorrowAds::decryptID(MorrowAds::decryptID(c.scrambled)), c.scrambled)
                << "applied twice it gives the input back";
        }
    }
}

TEST_F(DecryptIdTest, AShortValueIsReportedOnlyWithTheDebugLogOn) {
    std::uint64_t mark = engine::Log::lastSerial();
    EXPECT_EQ(MorrowAds::decryptID("abc"), "");
    EXPECT_FALSE(engine::Log::containsSince(kUnableLine, mark));

    UtilsPelSdk::isDebugOn = true;
    mark = engine::Log::lastSerial();
    EXPECT_EQ(MorrowAds::decryptID("abcd"), "");
    EXPECT_TRUE(engine::Log::containsSince(kUnableLine, mark));
}

}  // namespace
}  // namespace PelAdSdk
