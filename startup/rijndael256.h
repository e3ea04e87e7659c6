#pragma once
// Rijndael with a 256-bit block and a 256-bit key (Nb = Nk = 8, 14 rounds), and
// CBC chaining over whole blocks.
//
// This is Rijndael's wide-block variant, not AES: AES fixes the block at 128 bits,
// and the shipped advertising configuration is enciphered with 256-bit blocks, so
// no maintained library serves and the cipher is ours.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace EncryptStringSample {

class Rijndael256 {
public:
    static constexpr std::size_t kBlockBytes = 32;
    static constexpr std::size_t kKeyBytes = 32;
    static constexpr int kRounds = 14;

    enum class Engine {
        Fastest,  ///< the processor's AES instructions where it has them, else Portable
        /// No AES instructions: byte shuffles where the processor has them (x86 SSSE3),
        /// else Tables. What a phone without crypto extensions runs.
        Portable,
        /// Table lookups in plain C++, on every processor: Portable's fallback, and the
        /// reference the other engines are tested against.
        Tables,
    };
    /// Whether this processor has the instructions the fast engine uses.
    static bool hardwareAvailable();
    /// Whether this processor has the byte shuffle Portable prefers to the tables.
    static bool byteShufflesAvailable();

    /// The environment variable that picks the engine for a whole run, so each
    /// engine can be measured from outside: "native" (Fastest), "portable" or "tables".
    static constexpr const char* kEngineVariable = "HAULROAD_CIPHER_ENGINE";
    /// The engine kEngineVariable asks for, read once per run; unset, Fastest. Any
    /// other value is logged once and ignored.
    static Engine engineForThisRun();
    /// The engine a value of kEngineVariable names (nullptr or empty: unset). An unknown
    /// value is logged and gives Fastest.
    static Engine engineNamed(const char* value);

    explicit Rijndael256(std::span<const std::uint8_t, kKeyBytes> key,
                         Engine engine = engineForThisRun());
    /// The round keys are wiped, so no copy of the key outlives the cipher.
    ~Rijndael256();
    Rijndael256(const Rijndael256&) = delete;
    Rijndael256& operator=(const Rijndael256&) = delete;

    void encryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
    void decryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

    /// CBC over `data` in place; its size must be a whole number of blocks.
    void encryptCbc(std::span<const std::uint8_t, kBlockBytes> iv,
                    std::span<std::uint8_t> data) const;
    void decryptCbc(std::span<const std::uint8_t, kBlockBytes> iv,
                    std::span<std::uint8_t> data) const;

    bool usesHardware() const { return implementation_ == Implementation::AesInstructions; }
    bool usesByteShuffles() const { return implementation_ == Implementation::ByteShuffles; }

private:
    static constexpr std::size_t kRoundKeyWords = 8 * (kRounds + 1);
    static constexpr std::size_t kScheduleBytes = kBlockBytes * (kRounds + 1);

    enum class Implementation : std::uint8_t { AesInstructions, ByteShuffles, Tables };
    static Implementation implementationFor(Engine engine);

    std::array<std::uint32_t, kRoundKeyWords> encryptKeys_{};
    /// The decryption schedule of the equivalent inverse cipher: reversed, with
    /// InvMixColumns applied to the inner round keys.
    std::array<std::uint32_t, kRoundKeyWords> decryptKeys_{};
    /// Both schedules again in the form the byte-shuffle engine adds them; filled only
    /// when that engine runs.
    alignas(16) std::array<std::uint8_t, kScheduleBytes> shuffleEncryptKeys_{};
    alignas(16) std::array<std::uint8_t, kScheduleBytes> shuffleDecryptKeys_{};
    Implementation implementation_;
};

}  // namespace EncryptStringSample
