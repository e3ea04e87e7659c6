/*
 * Checks the cipher with 256-bit blocks and keys in three ways: against fixed vectors, against
 * libmcrypt on generated data, and for its handling of partial blocks and engine names. Blocks are
 * enciphered in place and then deciphered in the same buffer, so each round trip starts from the
 * cipher's own output. The engines are forced by constructor argument, which lets one machine
 * exercise several code paths.
 */
#include "startup/rijndael256.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/core/log.h"
#include "tests/startup/cipher_test_support.h"

namespace EncryptStringSample {
namespace {

using testing::Bytes;
using testing::fromHex;
using testing::toHex;

// Views the first 32 bytes without copying or checking the length, so the buffer must hold at
// least 32 bytes and outlive the use of the span. It serves for initialisation vectors as well as
// keys.
std::span<const std::uint8_t, 32> key32(const Bytes& key) {
    return std::span<const std::uint8_t, 32>(key.data(), 32);
}

/// Every engine must give the same answers. "Fastest" is the portable one on a
/// processor without AES instructions, and "Portable" the tables on one without
/// byte shuffles.
constexpr Rijndael256::Engine kEngines[] = {
    Rijndael256::Engine::Tables, Rijndael256::Engine::Portable, Rijndael256::Engine::Fastest};

const char* nameOf(Rijndael256::Engine engine) {
    switch (engine) {
        case Rijndael256::Engine::Tables:
            return "tables";
        case Rijndael256::Engine::Portable:
            return "portable";
        case Rijndael256::Engine::Fastest:
            return "fastest";
    }
    // Reached only for a value outside the three enumerators; the switch has no default.
    return "?";
}

TEST(Rijndael256Test, PublishedVectorsForA256BitBlockAndKey) {
    struct Case {
        const char* source;
        const char* key;
        const char* plain;
        const char* cipher;
        int iterations;  // the cipher text after enciphering this many times
    } cases[] = {
        // The Rijndael authors' example vectors (as tabulated by B. Gladman), Nb = Nk = 8.
        {"example vectors", "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe",
         "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
         "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a", 1},
        // NESSIE Rijndael-256-256, set 1, vector 0: once, and iterated 1000 times.
        {"NESSIE set 1 #0", "8000000000000000000000000000000000000000000000000000000000000000",
         "0000000000000000000000000000000000000000000000000000000000000000",
         "e62abce069837b65309be4eda2c0e149fe56c07b7082d3287f592c4a4927a277", 1},
        {"NESSIE set 1 #0 x1000",
         "8000000000000000000000000000000000000000000000000000000000000000",
         "0000000000000000000000000000000000000000000000000000000000000000",
         "16990d2f01f21a61678538bd10f1f231a1dcb8d4e73cddf6a33b5b5fa2368e14", 1000},
    };
    for (const auto engine : kEngines) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.source) + ", " + nameOf(engine));
            const Bytes key = fromHex(c.key);
            const Rijndael256 cipher(key32(key), engine);
            Bytes block = fromHex(c.plain);
            // Input and output are the same buffer, so each pass enciphers the previous result.
            // With 1000 iterations a single wrong bit spreads through all later passes, and the
            // equal number of decipherings below must lead back to the plain text.
            for (int i = 0; i < c.iterations; ++i) cipher.encryptBlock(block.data(), block.data());
            EXPECT_EQ(toHex(block), c.cipher);
            for (int i = 0; i < c.iterations; ++i) cipher.decryptBlock(block.data(), block.data());
            EXPECT_EQ(toHex(block), c.plain);
        }
    }
    // Compared with what the processor reports instead of with true, so the check also holds on
    // machines without these instructions.
    EXPECT_EQ(Rijndael256(key32(Bytes(32)), Rijndael256::Engine::Fastest).usesHardware(),
              Rijndael256::hardwareAvailable());
    EXPECT_EQ(Rijndael256(key32(Bytes(32)), Rijndael256::Engine::Portable).usesByteShuffles(),
              Rijndael256::byteShufflesAvailable());
    const Rijndael256 tables(key32(Bytes(32)), Rijndael256::Engine::Tables);
    EXPECT_FALSE(tables.usesHardware() || tables.usesByteShuffles());
}

TEST(Rijndael256Test, MatchesLibmcryptOnRandomKeysVectorsAndTexts) {
    std::mt19937 random(20250101);  // fixed, so a failure can be replayed
    const auto randomBytes = [&](std::size_t n) {
        Bytes bytes(n);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        return bytes;
    };
    for (int trial = 0; trial < 200; ++trial) {
        // The remainder picks tables for trial 0, portable for 1, fastest for 2, then starts over:
        // 67, 67 and 66 of the 200 trials.
        const auto engine = kEngines[trial % std::size(kEngines)];
        SCOPED_TRACE("trial " + std::to_string(trial) + ", " + nameOf(engine));
        const Bytes key = randomBytes(32);
        const Bytes iv = randomBytes(32);
        // Between 1 and 16 whole blocks, so 32 to 512 bytes; CBC here accepts no partial block.
        const Bytes plain = randomBytes(32 * (1 + random() % 16));
        const Rijndael256 cipher(key32(key), engine);

        // A copy, because the cipher overwrites its argument and the plain text is still needed
        // for both comparisons.
        Bytes ours = plain;
        cipher.encryptCbc(key32(iv), ours);
        // Asserted, not merely expected: deciphering a wrong cipher text below would only add a
        // misleading second failure.
        ASSERT_EQ(ours, testing::mcryptRijndael256("cbc", true, key, iv, plain));
        cipher.decryptCbc(key32(iv), ours);
        ASSERT_EQ(ours, plain);

        // Tests the bare block function on the first 32 bytes. ECB mode has no chaining, hence the
        // empty initialisation vector passed to libmcrypt.
        Bytes block(plain.begin(), plain.begin() + 32);
        cipher.encryptBlock(block.data(), block.data());
        ASSERT_EQ(block, testing::mcryptRijndael256("ecb", true, key, {},
                                                    Bytes(plain.begin(), plain.begin() + 32)));
    }
}

TEST(Rijndael256Test, RefusesDataThatIsNotWholeBlocks) {
    const Bytes key(32, 7);
    const Rijndael256 cipher(key32(key));
    // One whole block plus one byte, so a check for a minimum length alone would not catch it.
    Bytes data(33);
    EXPECT_THROW(cipher.encryptCbc(key32(key), data), std::invalid_argument);
    EXPECT_THROW(cipher.decryptCbc(key32(key), data), std::invalid_argument);
}

// A null or empty value picks the fastest engine silently, while an unknown name picks the same
// engine but leaves a log line.
TEST(Rijndael256Test, EngineVariableNamesAnEngineAndAnythingElseIsLoggedAndIgnored) {
    using Engine = Rijndael256::Engine;
    const std::string unknown =
        "HAULROAD_CIPHER_ENGINE: unknown engine 'aesni' (native, portable or tables); ignored";
    struct Case {
        const char* value;
        Engine engine;
        bool logged;
    } cases[] = {
        {nullptr, Engine::Fastest, false},  {"portable", Engine::Portable, false},
        {"native", Engine::Fastest, false}, {"aesni", Engine::Fastest, true},
        {"tables", Engine::Tables, false},  {"", Engine::Fastest, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        // Taken afresh for each case, since otherwise the line logged for "aesni" would still be
        // found when "tables" and the empty value are checked.
        const auto before = engine::Log::lastSerial();
        EXPECT_EQ(Rijndael256::engineNamed(c.value), c.engine);
        EXPECT_EQ(engine::Log::containsSince(unknown, before), c.logged);
    }
}

}  // namespace
}  // namespace EncryptStringSample
