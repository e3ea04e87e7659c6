#include "startup/rijndael256.h"

#include <string.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "startup/rijndael256_field.h"
#include "startup/rijndael256_shuffle.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define HR_RIJNDAEL_AESNI 1
#endif

namespace EncryptStringSample {

namespace {

// The state is eight columns of four bytes; column c is the little-endian word of
// bytes 4c .. 4c+3, so row r of a column is its byte r.
using rijndael_field::kShift1;
using rijndael_field::kShift2;
using rijndael_field::kShift3;

using Table = std::array<std::uint32_t, 256>;
using rijndael_field::ByteTable;
using rijndael_field::gmul;
using rijndael_field::kInverseSbox;
using rijndael_field::kSbox;
using rijndael_field::xtime;

constexpr std::uint32_t rotl32(std::uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

constexpr std::uint32_t column(std::uint8_t r0, std::uint8_t r1, std::uint8_t r2, std::uint8_t r3) {
    return r0 | (std::uint32_t{r1} << 8) | (std::uint32_t{r2} << 16) | (std::uint32_t{r3} << 24);
}

/// SubBytes then MixColumns of one byte in row 0: (2s, s, s, 3s). The tables for
/// rows 1 to 3 are the same words rotated a byte at a time.
constexpr Table makeEncryptTable(const ByteTable& box) {
    Table t{};
    for (int a = 0; a < 256; ++a) {
        const std::uint8_t s = box[a];
        t[a] = column(gmul(s, 2), s, s, gmul(s, 3));
    }
    return t;
}

/// InvSubBytes then InvMixColumns of one byte in row 0: (14s, 9s, 13s, 11s).
constexpr Table makeDecryptTable(const ByteTable& inverseBox) {
    Table t{};
    for (int a = 0; a < 256; ++a) {
        const std::uint8_t s = inverseBox[a];
        t[a] = column(gmul(s, 14), gmul(s, 9), gmul(s, 13), gmul(s, 11));
    }
    return t;
}

constexpr Table rotated(const Table& t, int bytes) {
    Table r{};
    for (int a = 0; a < 256; ++a) r[a] = rotl32(t[a], 8 * bytes);
    return r;
}

constexpr Table kTe0 = makeEncryptTable(kSbox);
constexpr Table kTd0 = makeDecryptTable(kInverseSbox);

constexpr std::uint8_t byteOf(std::uint32_t word, int row) {
    return static_cast<std::uint8_t>(word >> (8 * row));
}

std::uint32_t load(const std::uint8_t* p) {
    return column(p[0], p[1], p[2], p[3]);
}

void store(std::uint32_t word, std::uint8_t* p) {
    for (int row = 0; row < 4; ++row) p[row] = byteOf(word, row);
}

std::uint32_t subWord(std::uint32_t w) {
    return column(kSbox[byteOf(w, 0)], kSbox[byteOf(w, 1)], kSbox[byteOf(w, 2)],
                  kSbox[byteOf(w, 3)]);
}

std::uint32_t invMixColumn(std::uint32_t w) {
    // The decryption tables start with InvSubBytes, so feed them S-box outputs.
    return kTd0[kSbox[byteOf(w, 0)]] ^ rotl32(kTd0[kSbox[byteOf(w, 1)]], 8) ^
           rotl32(kTd0[kSbox[byteOf(w, 2)]], 16) ^ rotl32(kTd0[kSbox[byteOf(w, 3)]], 24);
}

constexpr std::size_t kColumns = 8;

/// Column j + k, wrapping around the eight columns.
constexpr std::size_t at(std::size_t j, int k) {
    return (j + static_cast<std::size_t>(k)) & 7;
}

// The table engine keeps the state as four 64-bit words, two columns each
// (column 2p in the low half of word p, column 2p + 1 in the high half), and
// every function below is inlined with its loops unrolled, so each index is a
// constant and the whole state lives in registers. Eight 32-bit columns plus the
// next round's eight would not fit in a 16-register processor and would go
// through the stack; out-of-line rounds would pass the state through memory.
// Both cost more than the table lookups themselves.
constexpr std::size_t kWords = kColumns / 2;
using State = std::array<std::uint64_t, kWords>;

/// The round tables of one direction side by side, one base address for every
/// lookup: table (row r, half h) at 256 (2r + h), its words shifted into half h
/// of a state word, so a lookup is one load and one exclusive or.
struct RoundTables {
    std::array<std::uint64_t, 8 * 256> rows;
    ByteTable box;  ///< the last round's S-box
};

constexpr RoundTables makeRoundTables(const Table& row0, const ByteTable& box) {
    RoundTables tables{};
    for (int r = 0; r < 4; ++r) {
        const Table row = r == 0 ? row0 : rotated(row0, r);
        for (int a = 0; a < 256; ++a) {
            tables.rows[256 * (2 * r) + a] = row[a];
            tables.rows[256 * (2 * r + 1) + a] = std::uint64_t{row[a]} << 32;
        }
    }
    tables.box = box;
    return tables;
}

constexpr RoundTables kEncryptTables = makeRoundTables(kTe0, kSbox);
constexpr RoundTables kDecryptTables = makeRoundTables(kTd0, kInverseSbox);

/// Row r of column j comes from column j + kFrom[r]: encryption shifts the rows
/// left, decryption back to the right.
struct Encryption {
    static constexpr int kFrom[4] = {0, kShift1, kShift2, kShift3};
    static constexpr const RoundTables& kTables = kEncryptTables;
};

struct Decryption {
    static constexpr int kFrom[4] = {0, 8 - kShift1, 8 - kShift2, 8 - kShift3};
    static constexpr const RoundTables& kTables = kDecryptTables;
};

[[gnu::always_inline]] inline std::uint64_t pair(std::uint32_t low, std::uint32_t high) {
    return low | (std::uint64_t{high} << 32);
}

[[gnu::always_inline]] inline std::uint32_t columnOf(const State& s, std::size_t j) {
    return static_cast<std::uint32_t>(s[j / 2] >> (32 * (j % 2)));
}

[[gnu::always_inline]] inline State loadState(const std::uint8_t* p) {
    State s;
#pragma GCC unroll 4
    for (std::size_t i = 0; i < kWords; ++i) s[i] = pair(load(p + 8 * i), load(p + 8 * i + 4));
    return s;
}

[[gnu::always_inline]] inline void storeState(const State& s, std::uint8_t* p) {
#pragma GCC unroll 8
    for (std::size_t j = 0; j < kColumns; ++j) store(columnOf(s, j), p + 4 * j);
}

[[gnu::always_inline]] inline State xorState(const State& a, const State& b) {
    State s;
#pragma GCC unroll 4
    for (std::size_t i = 0; i < kWords; ++i) s[i] = a[i] ^ b[i];
    return s;
}

/// Round key `round` as state words.
[[gnu::always_inline]] inline State roundKey(const std::uint32_t* keys, int round) {
    const std::uint32_t* rk = keys + kColumns * static_cast<std::size_t>(round);
    State s;
#pragma GCC unroll 4
    for (std::size_t i = 0; i < kWords; ++i) s[i] = pair(rk[2 * i], rk[2 * i + 1]);
    return s;
}

/// Row `Row` of column `K`, looked up and added to the column the row shift sends
/// it to. The top byte needs no mask, which saves an instruction per column.
template <class Direction, std::size_t K, std::size_t Row>
[[gnu::always_inline]] inline void addLookup(State& next, const std::uint64_t* t, std::uint32_t c) {
    constexpr std::size_t target = at(K, 8 - Direction::kFrom[Row]);
    const std::uint32_t b = Row == 3 ? c >> 24 : (c >> (8 * Row)) & 0xFF;
    next[target / 2] ^= t[256 * (2 * Row + target % 2) + std::size_t{b}];
}

template <class Direction, std::size_t K>
[[gnu::always_inline]] inline void addColumn(State& next, const std::uint64_t* t, const State& s) {
    const std::uint32_t c = columnOf(s, K);
    addLookup<Direction, K, 0>(next, t, c);
    addLookup<Direction, K, 1>(next, t, c);
    addLookup<Direction, K, 2>(next, t, c);
    addLookup<Direction, K, 3>(next, t, c);
}

/// SubBytes, ShiftRows and MixColumns (or their inverses) by table, then the round
/// key. Walking the source columns (each byte goes to the column its row shift
/// sends it to) lets each column be spent as soon as it is read.
template <class Direction, std::size_t... K>
[[gnu::always_inline]] inline State fullRound(const State& s, const State& key,
                                              std::index_sequence<K...>) {
    const std::uint64_t* t = Direction::kTables.rows.data();
    State next = key;
    (addColumn<Direction, K>(next, t, s), ...);
    return next;
}

/// The last round has no MixColumns: the S-box alone.
template <class Direction>
[[gnu::always_inline]] inline State lastRound(const State& s, const State& key) {
    const ByteTable& box = Direction::kTables.box;
    const auto& from = Direction::kFrom;
    std::array<std::uint32_t, kColumns> out;
#pragma GCC unroll 8
    for (std::size_t j = 0; j < kColumns; ++j) {
        out[j] = column(box[byteOf(columnOf(s, j), 0)], box[byteOf(columnOf(s, at(j, from[1])), 1)],
                        box[byteOf(columnOf(s, at(j, from[2])), 2)],
                        box[byteOf(columnOf(s, at(j, from[3])), 3)]);
    }
    State next;
#pragma GCC unroll 4
    for (std::size_t i = 0; i < kWords; ++i) next[i] = pair(out[2 * i], out[2 * i + 1]) ^ key[i];
    return next;
}

/// The whole cipher: the first round key added, 13 full rounds, then the last round.
template <class Direction>
[[gnu::always_inline]] inline State runRounds(const State& in, const std::uint32_t* keys) {
    State s = xorState(in, roundKey(keys, 0));
#pragma GCC unroll 13
    for (int r = 1; r < Rijndael256::kRounds; ++r)
        s = fullRound<Direction>(s, roundKey(keys, r), std::make_index_sequence<kColumns>());
    return lastRound<Direction>(s, roundKey(keys, Rijndael256::kRounds));
}

template <class Direction>
void cipherBlockByTables(const std::uint8_t* in, std::uint8_t* out, const std::uint32_t* keys) {
    storeState(runRounds<Direction>(loadState(in), keys), out);
}

void encryptCbcByTables(const std::uint8_t* iv, std::uint8_t* data, std::size_t size,
                        const std::uint32_t* keys) {
    State chain = loadState(iv);
    for (std::size_t at = 0; at < size; at += Rijndael256::kBlockBytes) {
        chain = runRounds<Encryption>(xorState(loadState(data + at), chain), keys);
        storeState(chain, data + at);
    }
}

void decryptCbcByTables(const std::uint8_t* iv, std::uint8_t* data, std::size_t size,
                        const std::uint32_t* keys) {
    State previous = loadState(iv);
    for (std::size_t at = 0; at < size; at += Rijndael256::kBlockBytes) {
        const State cipher = loadState(data + at);
        storeState(xorState(runRounds<Decryption>(cipher, keys), previous), data + at);
        previous = cipher;
    }
}

#ifdef HR_RIJNDAEL_AESNI

// The fast engine runs each half of the state (columns 0-3 and 4-7) through the
// processor's AES round instruction. That instruction shifts rows within its own
// four columns; Rijndael-256 shifts rows across all eight. A byte blend between
// the halves and a shuffle within each half, done first, make up the difference:
// the instruction's shift then lands every byte where the wide shift would. Byte
// moves commute with SubBytes, so doing them before the instruction is exact.

constexpr int kRowShifts[4] = {0, kShift1, kShift2, kShift3};

struct HalfPermutation {
    alignas(16) std::uint8_t blend[16];    ///< 0x80: take the byte from the other half
    alignas(16) std::uint8_t shuffle[16];  ///< source byte of each output byte
};

/// For output column k, row r of half 0: the wide shift wants old column
/// (k -/+ r) mod 4 shifted back by the AES shift, then moved by the wide one.
constexpr HalfPermutation makePermutation(bool inverse) {
    HalfPermutation p{};
    for (int k = 0; k < 4; ++k) {
        for (int r = 0; r < 4; ++r) {
            const int source = inverse ? (((k + r) % 4) - kRowShifts[r] + 8) % 8
                                       : (((k - r + 4) % 4) + kRowShifts[r]) % 8;
            p.shuffle[4 * k + r] = static_cast<std::uint8_t>(4 * (source % 4) + r);
            p.blend[4 * (source % 4) + r] = source >= 4 ? 0x80 : 0x00;
        }
    }
    return p;
}

constexpr HalfPermutation kEncryptPermutation = makePermutation(false);
constexpr HalfPermutation kDecryptPermutation = makePermutation(true);

struct WideState {
    __m128i low;
    __m128i high;
};

[[gnu::target("aes,sse4.1")]] inline __m128i roundKey(const std::uint32_t* keys, int round,
                                                      int half) {
    // Round key words are stored little-endian, exactly as the state's bytes.
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(keys + 8 * round + 4 * half));
}

[[gnu::target("aes,sse4.1")]] inline WideState permute(WideState s, const HalfPermutation& p) {
    const __m128i blend = _mm_load_si128(reinterpret_cast<const __m128i*>(p.blend));
    const __m128i shuffle = _mm_load_si128(reinterpret_cast<const __m128i*>(p.shuffle));
    return {_mm_shuffle_epi8(_mm_blendv_epi8(s.low, s.high, blend), shuffle),
            _mm_shuffle_epi8(_mm_blendv_epi8(s.high, s.low, blend), shuffle)};
}

[[gnu::target("aes,sse4.1")]] inline WideState encryptWide(WideState s, const std::uint32_t* keys) {
    s.low = _mm_xor_si128(s.low, roundKey(keys, 0, 0));
    s.high = _mm_xor_si128(s.high, roundKey(keys, 0, 1));
    for (int r = 1; r < Rijndael256::kRounds; ++r) {
        s = permute(s, kEncryptPermutation);
        s.low = _mm_aesenc_si128(s.low, roundKey(keys, r, 0));
        s.high = _mm_aesenc_si128(s.high, roundKey(keys, r, 1));
    }
    s = permute(s, kEncryptPermutation);
    s.low = _mm_aesenclast_si128(s.low, roundKey(keys, Rijndael256::kRounds, 0));
    s.high = _mm_aesenclast_si128(s.high, roundKey(keys, Rijndael256::kRounds, 1));
    return s;
}

/// The decryption schedule is the equivalent inverse cipher's, as the AES
/// decryption instruction expects.
[[gnu::target("aes,sse4.1")]] inline WideState decryptWide(WideState s, const std::uint32_t* keys) {
    s.low = _mm_xor_si128(s.low, roundKey(keys, 0, 0));
    s.high = _mm_xor_si128(s.high, roundKey(keys, 0, 1));
    for (int r = 1; r < Rijndael256::kRounds; ++r) {
        s = permute(s, kDecryptPermutation);
        s.low = _mm_aesdec_si128(s.low, roundKey(keys, r, 0));
        s.high = _mm_aesdec_si128(s.high, roundKey(keys, r, 1));
    }
    s = permute(s, kDecryptPermutation);
    s.low = _mm_aesdeclast_si128(s.low, roundKey(keys, Rijndael256::kRounds, 0));
    s.high = _mm_aesdeclast_si128(s.high, roundKey(keys, Rijndael256::kRounds, 1));
    return s;
}

[[gnu::target("aes,sse4.1")]] inline WideState loadWide(const std::uint8_t* p) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16))};
}

[[gnu::target("aes,sse4.1")]] inline void storeWide(WideState s, std::uint8_t* p) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), s.low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16), s.high);
}

[[gnu::target("aes,sse4.1")]] inline WideState xorWide(WideState a, WideState b) {
    return {_mm_xor_si128(a.low, b.low), _mm_xor_si128(a.high, b.high)};
}

[[gnu::target("aes,sse4.1")]] void encryptBlockHardware(const std::uint8_t* in, std::uint8_t* out,
                                                        const std::uint32_t* keys) {
    storeWide(encryptWide(loadWide(in), keys), out);
}

[[gnu::target("aes,sse4.1")]] void decryptBlockHardware(const std::uint8_t* in, std::uint8_t* out,
                                                        const std::uint32_t* keys) {
    storeWide(decryptWide(loadWide(in), keys), out);
}

[[gnu::target("aes,sse4.1")]] void encryptCbcHardware(const std::uint8_t* iv, std::uint8_t* data,
                                                      std::size_t size, const std::uint32_t* keys) {
    WideState chain = loadWide(iv);
    for (std::size_t at = 0; at < size; at += Rijndael256::kBlockBytes) {
        chain = encryptWide(xorWide(loadWide(data + at), chain), keys);
        storeWide(chain, data + at);
    }
}

[[gnu::target("aes,sse4.1")]] void decryptCbcHardware(const std::uint8_t* iv, std::uint8_t* data,
                                                      std::size_t size, const std::uint32_t* keys) {
    WideState previous = loadWide(iv);
    for (std::size_t at = 0; at < size; at += Rijndael256::kBlockBytes) {
        const WideState cipher = loadWide(data + at);
        storeWide(xorWide(decryptWide(cipher, keys), previous), data + at);
        previous = cipher;
    }
}

#endif

void requireWholeBlocks(std::span<std::uint8_t> data) {
    if (data.size() % Rijndael256::kBlockBytes != 0) {
        throw std::invalid_argument("Rijndael256: data is not a whole number of blocks");
    }
}

}  // namespace

static_assert(Rijndael256::kBlockBytes == byte_shuffle::kBlockBytes &&
              Rijndael256::kRounds == byte_shuffle::kRounds);

bool Rijndael256::hardwareAvailable() {
#ifdef HR_RIJNDAEL_AESNI
    return __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1");
#else
    return false;
#endif
}

bool Rijndael256::byteShufflesAvailable() {
#ifdef HR_RIJNDAEL_SHUFFLE
    return byte_shuffle::available();
#else
    return false;
#endif
}

Rijndael256::Implementation Rijndael256::implementationFor(Engine engine) {
    if (engine == Engine::Fastest && hardwareAvailable()) return Implementation::AesInstructions;
    if (engine != Engine::Tables && byteShufflesAvailable()) return Implementation::ByteShuffles;
    return Implementation::Tables;
}

Rijndael256::Engine Rijndael256::engineNamed(const char* value) {
    const std::string_view name(value ? value : "");
    if (name.empty()) return Engine::Fastest;
    if (name == "portable") return Engine::Portable;
    if (name == "native") return Engine::Fastest;
    if (name == "tables") return Engine::Tables;
    engine::Log::warning(std::string(kEngineVariable) + ": unknown engine '" + std::string(name) +
                         "' (native, portable or tables); ignored");
    return Engine::Fastest;
}

Rijndael256::Engine Rijndael256::engineForThisRun() {
    static const Engine chosen = engineNamed(std::getenv(kEngineVariable));
    return chosen;
}

Rijndael256::Rijndael256(std::span<const std::uint8_t, kKeyBytes> key, Engine engine)
    : implementation_(implementationFor(engine)) {
    // Key expansion for Nk = 8: every eighth word takes RotWord, SubWord and the
    // round constant; the word four after it takes SubWord alone.
    constexpr std::size_t kKeyWords = kKeyBytes / 4;
    std::uint8_t roundConstant = 0x01;
    for (std::size_t i = 0; i < kKeyWords; ++i) encryptKeys_[i] = load(key.data() + 4 * i);
    for (std::size_t i = kKeyWords; i < kRoundKeyWords; ++i) {
        std::uint32_t temp = encryptKeys_[i - 1];
        if (i % kKeyWords == 0) {
            temp = subWord(rotl32(temp, 24)) ^ roundConstant;
            roundConstant = xtime(roundConstant);
        } else if (i % kKeyWords == 4) {
            temp = subWord(temp);
        }
        encryptKeys_[i] = encryptKeys_[i - kKeyWords] ^ temp;
    }
    for (int r = 0; r <= kRounds; ++r) {
        for (std::size_t j = 0; j < kColumns; ++j) {
            const std::uint32_t w = encryptKeys_[kColumns * (kRounds - r) + j];
            const bool inner = r != 0 && r != kRounds;
            decryptKeys_[kColumns * r + j] = inner ? invMixColumn(w) : w;
        }
    }
#ifdef HR_RIJNDAEL_SHUFFLE
    if (usesByteShuffles()) {
        byte_shuffle::prepareEncryptSchedule(encryptKeys_.data(), shuffleEncryptKeys_.data());
        byte_shuffle::prepareDecryptSchedule(decryptKeys_.data(), shuffleDecryptKeys_.data());
    }
#endif
}

Rijndael256::~Rijndael256() {
    explicit_bzero(encryptKeys_.data(), sizeof encryptKeys_);
    explicit_bzero(decryptKeys_.data(), sizeof decryptKeys_);
    explicit_bzero(shuffleEncryptKeys_.data(), sizeof shuffleEncryptKeys_);
    explicit_bzero(shuffleDecryptKeys_.data(), sizeof shuffleDecryptKeys_);
}

void Rijndael256::encryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
#ifdef HR_RIJNDAEL_AESNI
    if (usesHardware()) return encryptBlockHardware(in, out, encryptKeys_.data());
#endif
#ifdef HR_RIJNDAEL_SHUFFLE
    if (usesByteShuffles()) return byte_shuffle::encryptBlock(in, out, shuffleEncryptKeys_.data());
#endif
    cipherBlockByTables<Encryption>(in, out, encryptKeys_.data());
}

void Rijndael256::decryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
#ifdef HR_RIJNDAEL_AESNI
    if (usesHardware()) return decryptBlockHardware(in, out, decryptKeys_.data());
#endif
#ifdef HR_RIJNDAEL_SHUFFLE
    if (usesByteShuffles()) return byte_shuffle::decryptBlock(in, out, shuffleDecryptKeys_.data());
#endif
    cipherBlockByTables<Decryption>(in, out, decryptKeys_.data());
}

void Rijndael256::encryptCbc(std::span<const std::uint8_t, kBlockBytes> iv,
                             std::span<std::uint8_t> data) const {
    requireWholeBlocks(data);
#ifdef HR_RIJNDAEL_AESNI
    if (usesHardware())
        return encryptCbcHardware(iv.data(), data.data(), data.size(), encryptKeys_.data());
#endif
#ifdef HR_RIJNDAEL_SHUFFLE
    if (usesByteShuffles()) {
        return byte_shuffle::encryptCbc(iv.data(), data.data(), data.size(),
                                        shuffleEncryptKeys_.data());
    }
#endif
    encryptCbcByTables(iv.data(), data.data(), data.size(), encryptKeys_.data());
}

void Rijndael256::decryptCbc(std::span<const std::uint8_t, kBlockBytes> iv,
                             std::span<std::uint8_t> data) const {
    requireWholeBlocks(data);
#ifdef HR_RIJNDAEL_AESNI
    if (usesHardware())
        return decryptCbcHardware(iv.data(), data.data(), data.size(), decryptKeys_.data());
#endif
#ifdef HR_RIJNDAEL_SHUFFLE
    if (usesByteShuffles()) {
        return byte_shuffle::decryptCbc(iv.data(), data.data(), data.size(),
                                        shuffleDecryptKeys_.data());
    }
#endif
    decryptCbcByTables(iv.data(), data.data(), data.size(), decryptKeys_.data());
}

}  // namespace EncryptStringSample
