#pragma once
// Rijndael-256 by byte shuffles, for processors without AES instructions.
//
// SubBytes is computed, not looked up: the byte is inverted in a tower field whose
// every step is a 16-entry table indexed by a nibble, and sixteen such lookups are
// one byte-shuffle instruction (x86 SSSE3 pshufb; ARM NEON's tbl is the same
// operation). This is Mike Hamburg's vector-permute way of computing AES, widened to
// the 256-bit block. Sixteen bytes take each step at once, which beats the table
// engine's one memory lookup per byte; and as no table in memory is indexed by the
// data, the timing does not depend on the key or the text.
//
// Internal to Rijndael256, which runs it for Engine::Portable where it is available.
// Round keys come in this engine's own form; prepare*Schedule makes it from the
// cipher's key schedules.

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__)
#define HR_RIJNDAEL_SHUFFLE 1
#endif

namespace EncryptStringSample::byte_shuffle {

constexpr std::size_t kBlockBytes = 32;
constexpr int kRounds = 14;
constexpr std::size_t kScheduleBytes = kBlockBytes * (kRounds + 1);

#ifdef HR_RIJNDAEL_SHUFFLE

/// Whether this processor has the byte shuffle (SSSE3).
bool available();

/// This engine's round keys (kScheduleBytes) from Rijndael256's: `words` holds 8 little-endian
/// columns per round, the decryption ones those of the equivalent inverse cipher.
void prepareEncryptSchedule(const std::uint32_t* words, std::uint8_t* schedule);
void prepareDecryptSchedule(const std::uint32_t* words, std::uint8_t* schedule);

void encryptBlock(const std::uint8_t* in, std::uint8_t* out, const std::uint8_t* schedule);
void decryptBlock(const std::uint8_t* in, std::uint8_t* out, const std::uint8_t* schedule);

/// CBC in place over `size` bytes, a whole number of blocks.
void encryptCbc(const std::uint8_t* iv, std::uint8_t* data, std::size_t size,
                const std::uint8_t* schedule);
void decryptCbc(const std::uint8_t* iv, std::uint8_t* data, std::size_t size,
                const std::uint8_t* schedule);

#endif

}  // namespace EncryptStringSample::byte_shuffle
