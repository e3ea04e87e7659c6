/*
 * Checks the cipher's text format from both sides: fresh texts must round-trip, one kept cipher
 * text must go on opening, and a second decipherer built on OpenSSL and libmcrypt must read the
 * same texts. The format is Base64 over 32 bytes of salt, 32 bytes of vector and then whole
 * 32-byte blocks. The bad-input cases mostly start from the kept text, which is decoded, damaged
 * and encoded again. Each thrown error is turned into its failure code, so that a table can state
 * which one it expects.
 */
#include "startup/string_cipher.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "engine/platform/platform_files.h"
#include "startup/base64.h"
#include "tests/startup/cipher_test_support.h"

namespace EncryptStringSample {
namespace {

using testing::Bytes;

// The kept cipher text below was made with this passphrase, so the two can only be changed
// together.
constexpr const char* kPass = "Golden4Vector8Pw";

// Enciphered once by StringCipher::Encrypt and kept, so a change of the format
// (which would make shipped copies unreadable) fails here. The interop test below
// deciphers it with libmcrypt as well.
constexpr const char* kGoldenText =
    "<config><IDs xmlURL=\"https://ads.haulroad.example/config.xml\" UnityAdID=\"1234567\"/>"
    "</config>";
// The 92 bytes of text are padded to 96; with 64 bytes of salt and vector that makes 160 bytes, or
// 216 Base64 characters of which the last two are padding.
constexpr const char* kGoldenCipher =
    "9pk1nCjdRVgRf4KJPn8xaqWPiaAR3PbaO2skoC+z6/Rg+ceMnoLjoCBbDxhhnSK52KJQ6DnsqTN8ZHb/iGGKqXIdpSfA"
    "+Ez5lTO4HbutuRvPmrpPloj3kX+MnJa68BR9R08BLDUY54GNjRbwGEi+LSWRXgitpueOSHsgIJs3tyx/59OP+g6VL7y8"
    "u6Jdkc4mmUQWWZ9g5L1vfg38UYCehg==";

Bytes decoded(std::string_view base64) {
    return fromBase64(base64).value();
}

std::string adconfigFixture(const char* name) {
    return engine::PlatformFiles::readText(std::string(HR_TEST_FIXTURES) + "/adconfig/" + name)
        .value();
}

// The code returned after ADD_FAILURE only satisfies the compiler: the test has failed by then,
// even for a case that expects NotBase64.
DecryptFailure failureOf(std::string_view cipherText, std::string_view pass) {
    try {
        StringCipher::Decrypt(cipherText, pass);
    } catch (const CipherError& e) {
        return e.failure();
    }
    ADD_FAILURE() << "deciphered without an error";
    return DecryptFailure::NotBase64;
}

TEST(StringCipherTest, RoundTripsAndSizes) {
    struct Case {
        const char* what;
        std::string text;
        // Padding adds 1 to 32 bytes, so 31 bytes fill one block, while 32 need a second one.
        // Bytes count, not characters: the non-ASCII text has 21 characters but 36 UTF-8 bytes,
        // hence 64.
        std::size_t cipherBytes;  // after the 64 bytes of salt and vector
    } cases[] = {
        {"empty", "", 32},
        {"31 bytes", std::string(31, 'a'), 32},
        {"32 bytes: a whole padding block follows", std::string(32, 'b'), 64},
        {"33 bytes", std::string(33, 'c'), 64},
        {"non-ASCII", "Grüße, トラック 🚚 déjà vu", 64},
        {"a 4 KiB document", std::string(4096, 'x'), 4128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string enciphered = StringCipher::Encrypt(c.text, kPass);
        EXPECT_EQ(decoded(enciphered).size(), 64 + c.cipherBytes);
        EXPECT_EQ(enciphered.find_first_of("\r\n"), std::string::npos) << "one line";
        EXPECT_EQ(StringCipher::Decrypt(enciphered, kPass), c.text);
    }
    EXPECT_EQ(StringCipher::Encrypt("", kPass).size(), 128u)
        << "96 bytes are 128 Base64 characters";
    EXPECT_NE(StringCipher::Encrypt("same", kPass), StringCipher::Encrypt("same", kPass))
        << "fresh salt and vector every time";
}

TEST(StringCipherTest, DeciphersTheKeptCopyAndItsSavedForms) {
    const std::string golden = kGoldenCipher;
    std::string wrapped;  // as a mail program or an editor may save it
    // The 216 characters become lines of 76, 76 and 64, each ended by CR and LF, so line breaks
    // must be skipped inside the text as well as at its end.
    for (std::size_t i = 0; i < golden.size(); i += 76) wrapped += golden.substr(i, 76) + "\r\n";
    for (const std::string& form : {golden, golden + "\n", wrapped, "  " + golden + "\t\n"}) {
        EXPECT_EQ(StringCipher::Decrypt(form, kPass), kGoldenText);
    }
}

/// `golden` with its decoded bytes changed by `edit`, encoded again.
std::string editedGolden(void (*edit)(Bytes&)) {
    Bytes bytes = decoded(kGoldenCipher);
    edit(bytes);
    return toBase64(bytes);
}

TEST(StringCipherTest, EachBadInputFailsWithItsOwnError) {
    struct Case {
        const char* what;
        std::string text;
        const char* pass;
        // The edits rest on the 160 bytes of the kept copy. Cut to 64, no block is left; one byte
        // less leaves 95 cipher bytes, not a multiple of 32; 32 less leaves whole blocks, but the
        // last one now ends in text instead of padding. Byte 140 lies in the last block and
        // garbles the padding. Byte 70 lies in the first block, and with chaining it spoils the
        // first two blocks of text but not the third, which holds the padding.
        DecryptFailure failure;
    } cases[] = {
        {"wrong passphrase", kGoldenCipher, "Golden4Vector8Pv", DecryptFailure::NotDeciphered},
        {"not Base64 at all", "not base64!", kPass, DecryptFailure::NotBase64},
        {"URL-safe alphabet", std::string(kGoldenCipher).replace(4, 1, "-"), kPass,
         DecryptFailure::NotBase64},
        {"padding cut off", std::string(kGoldenCipher).substr(0, 214), kPass,
         DecryptFailure::NotBase64},
        {"empty", "", kPass, DecryptFailure::NoCipherText},
        {"salt and vector only", editedGolden([](Bytes& b) { b.resize(64); }), kPass,
         DecryptFailure::NoCipherText},
        {"one byte short", editedGolden([](Bytes& b) { b.pop_back(); }), kPass,
         DecryptFailure::NotWholeBlocks},
        {"last block cut off", editedGolden([](Bytes& b) { b.resize(b.size() - 32); }), kPass,
         DecryptFailure::NotDeciphered},
        {"last block damaged", editedGolden([](Bytes& b) { b[b.size() - 20] ^= 0x55; }), kPass,
         DecryptFailure::NotDeciphered},
        // Damage ahead of the last block passes the padding check; the noise it
        // leaves is not UTF-8, which is the same failure.
        {"first block damaged", editedGolden([](Bytes& b) { b[70] ^= 0x55; }), kPass,
         DecryptFailure::NotDeciphered},
        // About one wrong passphrase in 256 passes the padding check (a kept sample).
        {"wrong passphrase, padding passes", adconfigFixture("wrong_passphrase_passes_padding.enc"),
         "WrongPassPhrase1", DecryptFailure::NotDeciphered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(failureOf(c.text, c.pass), c.failure);
    }
    // The byte C3 opens a two-byte UTF-8 sequence that "(" cannot continue, so Encrypt must refuse
    // the text before it makes a copy nobody could read back.
    try {
        StringCipher::Encrypt("\xC3(", kPass);
        ADD_FAILURE() << "enciphered bytes that are not UTF-8";
    } catch (const CipherError& e) {
        EXPECT_EQ(e.failure(), DecryptFailure::NotUtf8);
    }
}

/// Deciphers with OpenSSL's PBKDF2 and libmcrypt's rijndael-256, none of our cipher code.
std::string referenceDecrypt(std::string_view cipherText, std::string_view pass) {
    const Bytes all = decoded(cipherText);
    Bytes key(32);
    // The numbers are written out here, not taken from StringCipher, so a change of its key
    // derivation cannot carry over into the reference.
    PKCS5_PBKDF2_HMAC(pass.data(), static_cast<int>(pass.size()), all.data(), 32, 1000, EVP_sha1(),
                      32, key.data());
    const Bytes iv(all.begin() + 32, all.begin() + 64);
    // This is Rijndael with a 256-bit block, not AES, whose block is 128 bits; that is why the
    // vector has 32 bytes.
    Bytes plain =
        testing::mcryptRijndael256("cbc", false, key, iv, Bytes(all.begin() + 64, all.end()));
    // The last byte gives the length of the padding: "x" is followed by 31 bytes of value 31, and
    // an empty text is one block of 32s. Nothing is checked here, so the passphrase and text must
    // be good.
    plain.resize(plain.size() - plain.back());
    return std::string(plain.begin(), plain.end());
}

TEST(StringCipherTest, AnIndependentImplementationDeciphersOurTexts) {
    EXPECT_EQ(referenceDecrypt(kGoldenCipher, kPass), kGoldenText);
    for (const std::string text : {"", "x", "<IDs UnityAdID=\"1\"/>", "Grüße 🚚"}) {
        EXPECT_EQ(referenceDecrypt(StringCipher::Encrypt(text, kPass), kPass), text);
    }
    // Ties the public constants to the reference above: 256 bits are its 32 key bytes.
    EXPECT_EQ(StringCipher::Keysize, 256);
    EXPECT_EQ(StringCipher::DerivationIterations, 1000);
}

}  // namespace
}  // namespace EncryptStringSample
