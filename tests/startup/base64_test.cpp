#include "startup/base64.h"

#include <gtest/gtest.h>

namespace EncryptStringSample {
namespace {

TEST(Base64Test, DecodingIsStrictButSkipsWhitespace) {
    struct Case {
        const char* text;
        const char* bytes;  // nullptr: not Base64
    } cases[] = {
        {"", ""},
        {"QQ==", "A"},
        {"QUI=", "AB"},
        {"QUJD", "ABC"},
        {" QU\tJD\r\nRA==\n", "ABCD"},  // spaces, tabs and line breaks anywhere
        {"QQ", nullptr},                // groups of four only
        {"QQ=", nullptr},
        {"Q===", nullptr},      // at most two "="
        {"QQ==QUJD", nullptr},  // "=" only at the end
        {"QU=D", nullptr},
        {"QUJD!", nullptr},  // outside the alphabet
        {"QUJ-", nullptr},   // the URL-safe alphabet is another code
        {"QUJ_", nullptr},
        {"QUJD\v", nullptr},  // only spaces, tabs and line breaks are skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const auto bytes = fromBase64(c.text);
        if (!c.bytes) {
            EXPECT_FALSE(bytes);
            continue;
        }
        ASSERT_TRUE(bytes);
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.bytes);
    }
    EXPECT_FALSE(fromBase64(std::string_view("QUJD\0", 5))) << "a NUL is no whitespace";
}

TEST(Base64Test, EveryByteValueRoundTrips) {
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
    for (std::size_t n : {0, 1, 2, 3, 255, 256}) {
        const std::span<const std::uint8_t> part(all.data(), n);
        const std::string text = toBase64(part);
        EXPECT_EQ(text.size(), 4 * ((n + 2) / 3));
        EXPECT_EQ(fromBase64(text), std::vector<std::uint8_t>(part.begin(), part.end()));
    }
}

}  // namespace
}  // namespace EncryptStringSample
