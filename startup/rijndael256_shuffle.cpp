#include "startup/rijndael256_shuffle.h"

#ifdef HR_RIJNDAEL_SHUFFLE

#include <immintrin.h>

#include <array>

#include "startup/rijndael256_field.h"

namespace EncryptStringSample::byte_shuffle {

namespace {

using rijndael_field::affineLinear;
using rijndael_field::ByteTable;
using rijndael_field::gmul;
using rijndael_field::inverse;
using rijndael_field::invert;
using rijndael_field::kAffineConstant;
using rijndael_field::kShift1;
using rijndael_field::kShift2;
using rijndael_field::kShift3;
using rijndael_field::power;

// ---- The tower field -------------------------------------------------------------
//
// GF(2^8) holds GF(16) as the elements with x^16 = x, and over GF(16) it is
// GF(16)[Y] / (Y^2 + aY + a) for any a that leaves that polynomial irreducible. A
// byte is then h Y + l with h and l in GF(16): its high and low nibble, each in the
// basis 1, g, g^2, g^3 of a generator g of GF(16)'s units. The inverse is the
// conjugate h Y + (a h + l) over the norm D = l^2 + a h l + a h^2, and
//
//     io = 1 / (1/h + a/l) + (h + l) = D / (a h + l)
//     jo = 1 / (1/(h + l) + a/l) + h = D / (a h + a l + l)
//
// take five nibble lookups and five exclusive ors. 1/io and 1/jo are two independent
// combinations of the inverse's nibbles, so the output tables, indexed by io and jo,
// give any linear function of the inverse: the S-box's affine map, a MixColumns
// multiple, the change back to the basis the state is kept in. Zero has no
// reciprocal; its table entry is 0x80, which the shuffle reads as 0, and the formulas
// then come out right for every byte (checked below over all 256).

/// 3 generates the 255 units of GF(2^8); its 17th power has order 15.
constexpr std::uint8_t kSubfieldGenerator = power(3, 17);

constexpr std::uint8_t subfieldElement(int nibble) {
    std::uint8_t element = 0;
    for (int bit = 0; bit < 4; ++bit) {
        if (nibble & (1 << bit)) element ^= power(kSubfieldGenerator, bit);
    }
    return element;
}

constexpr bool inSubfield(std::uint8_t x) {
    return power(x, 16) == x;
}

struct Tower {
    std::uint8_t a = 0;
    std::uint8_t y = 0;  ///< a root of Y^2 + aY + a outside GF(16)
};

constexpr Tower findTower() {
    for (int nibble = 1; nibble < 16; ++nibble) {
        const std::uint8_t a = subfieldElement(nibble);
        for (int y = 0; y < 256; ++y) {
            const auto root = static_cast<std::uint8_t>(y);
            if (!inSubfield(root) && (gmul(root, root) ^ gmul(a, root) ^ a) == 0) return {a, root};
        }
    }
    return {};
}

constexpr Tower kTower = findTower();
static_assert(kTower.y != 0, "some a makes Y^2 + aY + a irreducible");

/// The field element a tower byte (h << 4 | l) stands for.
constexpr ByteTable makeFromTower() {
    ByteTable element{};
    for (int t = 0; t < 256; ++t) {
        element[t] = subfieldElement(t & 15) ^ gmul(kTower.y, subfieldElement(t >> 4));
    }
    return element;
}

constexpr ByteTable kFromTower = makeFromTower();
constexpr ByteTable kToTower = invert(kFromTower);

constexpr bool isRoundTrip(const ByteTable& there, const ByteTable& back) {
    for (int x = 0; x < 256; ++x) {
        if (back[there[x]] != x) return false;
    }
    return true;
}
static_assert(isRoundTrip(kFromTower, kToTower), "the tower bytes are a basis");

// ---- Nibble tables ---------------------------------------------------------------

/// One byte-shuffle table: entry i is what an index byte i reads (index bytes with
/// their top bit set read 0).
using Nibbles = std::array<std::uint8_t, 16>;

constexpr std::uint8_t kNoReciprocal = 0x80;

/// numerator / x for each nibble x of GF(16); zero has none.
constexpr Nibbles makeQuotients(std::uint8_t numerator) {
    Nibbles quotient{};
    quotient[0] = kNoReciprocal;
    for (int x = 1; x < 16; ++x) {
        quotient[x] = kToTower[gmul(numerator, inverse(subfieldElement(x)))];
    }
    return quotient;
}

alignas(16) constexpr Nibbles kReciprocal = makeQuotients(1);
alignas(16) constexpr Nibbles kAOver = makeQuotients(kTower.a);

/// The shuffle's reading of a table: the top bit of the index gives 0.
constexpr std::uint8_t shuffled(const Nibbles& table, std::uint8_t index) {
    return (index & 0x80) ? 0 : table[index & 15];
}

struct InversionNibbles {
    std::uint8_t io;
    std::uint8_t jo;
};

/// The formulas above on one byte, as the vector code runs them on sixteen.
constexpr InversionNibbles invertNibbles(std::uint8_t towerByte) {
    const auto h = static_cast<std::uint8_t>(towerByte >> 4);
    const auto l = static_cast<std::uint8_t>(towerByte & 15);
    const std::uint8_t aOverL = shuffled(kAOver, l);
    const auto sum = static_cast<std::uint8_t>(h ^ l);
    const auto viaHigh = static_cast<std::uint8_t>(shuffled(kReciprocal, h) ^ aOverL);
    const auto viaSum = static_cast<std::uint8_t>(shuffled(kReciprocal, sum) ^ aOverL);
    return {static_cast<std::uint8_t>(shuffled(kReciprocal, viaHigh) ^ sum),
            static_cast<std::uint8_t>(shuffled(kReciprocal, viaSum) ^ h)};
}

// From 1/io = (a h + l)/D = l' and 1/jo = (1 + a) l' + a^2 h', the inverse h' Y + l'
// is a part read from io plus a part read from jo.
constexpr std::uint8_t kOverASquared = inverse(gmul(kTower.a, kTower.a));

constexpr std::uint8_t inversePartFromIo(int io) {
    const std::uint8_t yPart = gmul(gmul(kTower.y, 1 ^ kTower.a), kOverASquared);
    return gmul(inverse(subfieldElement(io)), 1 ^ yPart);
}

constexpr std::uint8_t inversePartFromJo(int jo) {
    return gmul(inverse(subfieldElement(jo)), gmul(kTower.y, kOverASquared));
}

constexpr bool invertsEveryByte() {
    for (int x = 0; x < 256; ++x) {
        const InversionNibbles n = invertNibbles(kToTower[x]);
        const std::uint8_t fromIo = (n.io & 0x80) ? 0 : inversePartFromIo(n.io & 15);
        const std::uint8_t fromJo = (n.jo & 0x80) ? 0 : inversePartFromJo(n.jo & 15);
        if ((fromIo ^ fromJo) != inverse(static_cast<std::uint8_t>(x))) return false;
    }
    return true;
}
static_assert(invertsEveryByte());

// ---- The two directions ----------------------------------------------------------
//
// Between rounds a byte s of the state is kept as basis[s] + inputConstant: the tower
// form of the element the next S-box inverts. Encryption inverts s itself and applies
// the affine map after; decryption's inverse S-box undoes the affine map first, so it
// keeps A^-1 s + A^-1 0x63 in tower form. Everything else in a round is linear
// (ShiftRows, MixColumns, the round key), so it works on the kept form unchanged, and
// the constants fold into the round keys (MixColumns maps a constant column to itself).

struct Representation {
    ByteTable basis;              ///< linear, from the state byte to the kept byte
    std::uint8_t inputConstant;   ///< added to the kept byte
    ByteTable afterInverse;       ///< linear, from the inverse to the S-box output
    std::uint8_t outputConstant;  ///< added to the S-box output
};

constexpr ByteTable makeTable(std::uint8_t (*f)(std::uint8_t)) {
    ByteTable t{};
    for (int x = 0; x < 256; ++x) t[x] = f(static_cast<std::uint8_t>(x));
    return t;
}

constexpr std::uint8_t identity(std::uint8_t x) {
    return x;
}

constexpr ByteTable kIdentity = makeTable(identity);
constexpr ByteTable kAffineLinear = makeTable(affineLinear);
constexpr ByteTable kInverseAffineLinear = invert(kAffineLinear);

constexpr ByteTable compose(const ByteTable& second, const ByteTable& first) {
    ByteTable t{};
    for (int x = 0; x < 256; ++x) t[x] = second[first[x]];
    return t;
}

constexpr Representation kEncryptForm{kToTower, 0, kAffineLinear, kAffineConstant};
constexpr Representation kDecryptForm{compose(kToTower, kInverseAffineLinear),
                                      kToTower[kInverseAffineLinear[kAffineConstant]], kIdentity,
                                      0};

/// The nibble tables that turn a state byte into its kept form.
struct InputTables {
    alignas(16) Nibbles low;
    alignas(16) Nibbles high;
};

constexpr InputTables makeInput(const Representation& form) {
    InputTables t{};
    for (int n = 0; n < 16; ++n) {
        t.low[n] = form.basis[n] ^ form.inputConstant;
        t.high[n] = form.basis[n << 4];
    }
    return t;
}

/// A table pair read by io and jo: `multiple` times the S-box output (without its
/// constant), in the basis `out`.
struct OutputTables {
    alignas(16) Nibbles byIo;
    alignas(16) Nibbles byJo;
};

constexpr OutputTables makeOutput(const Representation& form, std::uint8_t multiple,
                                  const ByteTable& out) {
    OutputTables t{};
    for (int n = 0; n < 16; ++n) {
        t.byIo[n] = out[gmul(multiple, form.afterInverse[inversePartFromIo(n)])];
        t.byJo[n] = out[gmul(multiple, form.afterInverse[inversePartFromJo(n)])];
    }
    return t;
}

/// The S-box of `form` from its tables, over all 256 bytes.
constexpr bool isSbox(const Representation& form, const ByteTable& box) {
    const InputTables input = makeInput(form);
    const OutputTables last = makeOutput(form, 1, kIdentity);
    for (int s = 0; s < 256; ++s) {
        const auto kept = static_cast<std::uint8_t>(input.low[s & 15] ^ input.high[s >> 4]);
        const InversionNibbles n = invertNibbles(kept);
        const std::uint8_t out = shuffled(last.byIo, n.io) ^ shuffled(last.byJo, n.jo);
        if ((out ^ form.outputConstant) != box[s]) return false;
    }
    return true;
}
static_assert(isSbox(kEncryptForm, rijndael_field::kSbox));
static_assert(isSbox(kDecryptForm, rijndael_field::kInverseSbox));

alignas(16) constexpr InputTables kEncryptInput = makeInput(kEncryptForm);
alignas(16) constexpr OutputTables kEncryptOnce = makeOutput(kEncryptForm, 1, kEncryptForm.basis);
alignas(16) constexpr OutputTables kEncryptTwice = makeOutput(kEncryptForm, 2, kEncryptForm.basis);
alignas(16) constexpr OutputTables kEncryptLast = makeOutput(kEncryptForm, 1, kIdentity);

alignas(16) constexpr InputTables kDecryptInput = makeInput(kDecryptForm);
alignas(16) constexpr OutputTables kDecrypt9 = makeOutput(kDecryptForm, 9, kDecryptForm.basis);
alignas(16) constexpr OutputTables kDecrypt11 = makeOutput(kDecryptForm, 11, kDecryptForm.basis);
alignas(16) constexpr OutputTables kDecrypt13 = makeOutput(kDecryptForm, 13, kDecryptForm.basis);
alignas(16) constexpr OutputTables kDecrypt14 = makeOutput(kDecryptForm, 14, kDecryptForm.basis);
alignas(16) constexpr OutputTables kDecryptLast = makeOutput(kDecryptForm, 1, kIdentity);

// ---- The state by rows -----------------------------------------------------------
//
// The block arrives as eight columns of four bytes (byte 4c + r is row r of column
// c). Between a block's load and store the engine keeps it by rows instead: one
// register holds rows 0 and 2 (eight bytes each, columns 0 to 7), the other rows 1
// and 3. Then ShiftRows is one shuffle per register, and MixColumns, which adds each
// row to the rows below it, needs no byte shuffle within a column: the row below
// rows 0 and 2 is rows 1 and 3, the other register, and the one below rows 1 and 3 is
// rows 2 and 0, its own register with its halves swapped. The round keys are stored
// by rows too.

struct Columns {
    __m128i low;   ///< columns 0 to 3
    __m128i high;  ///< columns 4 to 7
};

struct Rows {
    __m128i even;  ///< rows 0 and 2
    __m128i odd;   ///< rows 1 and 3
};

/// Where row r of column c lies in the row form: register r & 1, byte 8 (r >> 1) + c.
constexpr int rowRegister(int row) {
    return row & 1;
}

constexpr int rowByte(int column, int row) {
    return 8 * (row >> 1) + column;
}

/// Shuffles that move bytes between the two forms: output register `out` is the sum
/// of shuffle from[out][in] of each input register `in`, each shuffle leaving 0
/// (index 0x80) where the other supplies the byte.
struct Transposition {
    alignas(16) Nibbles from[2][2];
};

constexpr std::uint8_t kZeroByte = 0x80;

struct BytePlace {
    int reg;
    int byte;
};

/// The transposition that fills each output byte from sourceOf(out, byte).
template <class SourceOf>
constexpr Transposition makeTransposition(SourceOf sourceOf) {
    Transposition t{};
    for (int out = 0; out < 2; ++out) {
        for (int byte = 0; byte < 16; ++byte) {
            const BytePlace source = sourceOf(out, byte);
            for (int in = 0; in < 2; ++in) {
                t.from[out][in][byte] =
                    in == source.reg ? static_cast<std::uint8_t>(source.byte) : kZeroByte;
            }
        }
    }
    return t;
}

/// Byte `byte` of row register `reg` is row 2 (byte / 8) + reg of column byte % 8,
/// which the column form keeps in register column / 4.
constexpr BytePlace columnSourceOfRowByte(int reg, int byte) {
    const int column = byte % 8;
    const int row = 2 * (byte / 8) + reg;
    return {column / 4, 4 * (column % 4) + row};
}

/// Byte `byte` of column register `reg` is row byte % 4 of column 4 reg + byte / 4.
constexpr BytePlace rowSourceOfColumnByte(int reg, int byte) {
    const int column = 4 * reg + byte / 4;
    const int row = byte % 4;
    return {rowRegister(row), rowByte(column, row)};
}

alignas(16) constexpr Transposition kToRows = makeTransposition(columnSourceOfRowByte);
alignas(16) constexpr Transposition kToColumns = makeTransposition(rowSourceOfColumnByte);

/// ShiftRows in the row form: row r of column c takes row r of column c + from[r]
/// (mod 8), a rotation within each row, so one shuffle per register.
struct RowShift {
    alignas(16) Nibbles even;
    alignas(16) Nibbles odd;
};

constexpr RowShift makeRowShift(const int (&from)[4]) {
    RowShift p{};
    for (int row = 0; row < 4; ++row) {
        Nibbles& shuffle = rowRegister(row) == 0 ? p.even : p.odd;
        for (int c = 0; c < 8; ++c) {
            shuffle[rowByte(c, row)] = static_cast<std::uint8_t>(rowByte((c + from[row]) % 8, row));
        }
    }
    return p;
}

// Decryption shifts each row back.
constexpr int kEncryptFrom[4] = {0, kShift1, kShift2, kShift3};
constexpr int kDecryptFrom[4] = {0, 8 - kShift1, 8 - kShift2, 8 - kShift3};
alignas(16) constexpr RowShift kEncryptShift = makeRowShift(kEncryptFrom);
alignas(16) constexpr RowShift kDecryptShift = makeRowShift(kDecryptFrom);

// ---- The rounds ------------------------------------------------------------------

[[gnu::target("ssse3")]] inline __m128i vector(const Nibbles& table) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(table.data()));
}

[[gnu::target("ssse3")]] inline __m128i lookUp(const Nibbles& table, __m128i index) {
    return _mm_shuffle_epi8(vector(table), index);
}

[[gnu::target("ssse3")]] inline __m128i add(__m128i a, __m128i b) {
    return _mm_xor_si128(a, b);
}

/// Rows 0 and 2 from rows 2 and 0, or 1 and 3 from 3 and 1.
[[gnu::target("ssse3")]] inline __m128i swapRows(__m128i x) {
    return _mm_shuffle_epi32(x, 0x4E);
}

struct Split {
    __m128i high;
    __m128i low;
};

[[gnu::target("ssse3")]] inline Split nibblesOf(__m128i x) {
    const __m128i mask = _mm_set1_epi8(0x0F);
    return {_mm_and_si128(_mm_srli_epi16(x, 4), mask), _mm_and_si128(x, mask)};
}

[[gnu::target("ssse3")]] inline __m128i keptForm(__m128i x, const InputTables& t) {
    const Split n = nibblesOf(x);
    return add(lookUp(t.low, n.low), lookUp(t.high, n.high));
}

struct Inverted {
    __m128i io;
    __m128i jo;
};

/// io and jo (see the tower field above) of sixteen bytes in their kept form.
[[gnu::target("ssse3")]] inline Inverted invertInTower(__m128i x) {
    const Split n = nibblesOf(x);
    const __m128i aOverL = lookUp(kAOver, n.low);
    const __m128i sum = add(n.high, n.low);
    const __m128i viaHigh = add(lookUp(kReciprocal, n.high), aOverL);
    const __m128i viaSum = add(lookUp(kReciprocal, sum), aOverL);
    return {add(lookUp(kReciprocal, viaHigh), sum), add(lookUp(kReciprocal, viaSum), n.high)};
}

[[gnu::target("ssse3")]] inline __m128i output(const OutputTables& t, Inverted v) {
    return add(lookUp(t.byIo, v.io), lookUp(t.byJo, v.jo));
}

[[gnu::target("ssse3")]] inline __m128i transposed(__m128i first, __m128i second,
                                                   const Nibbles& fromFirst,
                                                   const Nibbles& fromSecond) {
    return add(_mm_shuffle_epi8(first, vector(fromFirst)),
               _mm_shuffle_epi8(second, vector(fromSecond)));
}

[[gnu::target("ssse3")]] inline Rows rowsOf(Columns c) {
    const auto& from = kToRows.from;
    return {transposed(c.low, c.high, from[0][0], from[0][1]),
            transposed(c.low, c.high, from[1][0], from[1][1])};
}

[[gnu::target("ssse3")]] inline Columns columnsOf(Rows r) {
    const auto& from = kToColumns.from;
    return {transposed(r.even, r.odd, from[0][0], from[0][1]),
            transposed(r.even, r.odd, from[1][0], from[1][1])};
}

[[gnu::target("ssse3")]] inline Rows shiftRows(Rows s, const RowShift& shift) {
    return {_mm_shuffle_epi8(s.even, vector(shift.even)),
            _mm_shuffle_epi8(s.odd, vector(shift.odd))};
}

[[gnu::target("ssse3")]] inline Rows add(Rows a, Rows b) {
    return {add(a.even, b.even), add(a.odd, b.odd)};
}

[[gnu::target("ssse3")]] inline Rows roundKey(const std::uint8_t* schedule, int round) {
    const auto* key = reinterpret_cast<const __m128i*>(schedule + kBlockBytes * round);
    return {_mm_load_si128(key), _mm_load_si128(key + 1)};
}

/// SubBytes, MixColumns and the round key of a state already shifted. With S the
/// S-box output, row r becomes 2 S_r + 3 S_r+1 + S_r+2 + S_r+3; in the row form
/// that is, for the even rows, 2 S_even + 2 S_odd + S_odd + swap(S_even + S_odd), and
/// for the odd rows 2 S_odd + S_even + swap(2 S_even + S_even + S_odd).
[[gnu::target("ssse3")]] inline Rows encryptMix(Rows s, Rows key) {
    const Inverted even = invertInTower(s.even);
    const Inverted odd = invertInTower(s.odd);
    const __m128i onceEven = output(kEncryptOnce, even);
    const __m128i onceOdd = output(kEncryptOnce, odd);
    const __m128i twiceEven = output(kEncryptTwice, even);
    const __m128i twiceOdd = output(kEncryptTwice, odd);
    const __m128i onceBoth = add(onceEven, onceOdd);
    return {add(add(add(twiceEven, key.even), add(twiceOdd, onceOdd)), swapRows(onceBoth)),
            add(add(add(twiceOdd, key.odd), onceEven), swapRows(add(twiceEven, onceBoth)))};
}

/// InvSubBytes, InvMixColumns and the round key: row r becomes 14 S_r + 11 S_r+1 +
/// 13 S_r+2 + 9 S_r+3, in the row form 14 S_even + 11 S_odd + swap(13 S_even + 9 S_odd)
/// and 14 S_odd + 9 S_even + swap(11 S_even + 13 S_odd).
[[gnu::target("ssse3")]] inline Rows decryptMix(Rows s, Rows key) {
    const Inverted even = invertInTower(s.even);
    const Inverted odd = invertInTower(s.odd);
    return {add(add(add(output(kDecrypt14, even), key.even), output(kDecrypt11, odd)),
                swapRows(add(output(kDecrypt13, even), output(kDecrypt9, odd)))),
            add(add(add(output(kDecrypt14, odd), key.odd), output(kDecrypt9, even)),
                swapRows(add(output(kDecrypt11, even), output(kDecrypt13, odd))))};
}

[[gnu::target("ssse3")]] inline Rows lastRound(Rows s, const OutputTables& t, Rows key) {
    return {add(output(t, invertInTower(s.even)), key.even),
            add(output(t, invertInTower(s.odd)), key.odd)};
}

[[gnu::target("ssse3")]] inline Rows firstRound(Rows s, const InputTables& input,
                                                const std::uint8_t* schedule) {
    s = add(s, roundKey(schedule, 0));
    return {keptForm(s.even, input), keptForm(s.odd, input)};
}

// The rounds stay a loop. Unrolled, the compiler interleaves neighbouring rounds and
// runs out of the sixteen registers: the state goes through the stack, and decryption
// loses about a seventh of its speed.

[[gnu::target("ssse3")]] inline Rows encryptRows(Rows s, const std::uint8_t* schedule) {
    s = firstRound(s, kEncryptInput, schedule);
#pragma GCC unroll 1
    for (int r = 1; r < kRounds; ++r) {
        s = encryptMix(shiftRows(s, kEncryptShift), roundKey(schedule, r));
    }
    return lastRound(shiftRows(s, kEncryptShift), kEncryptLast, roundKey(schedule, kRounds));
}

[[gnu::target("ssse3")]] inline Rows decryptRows(Rows s, const std::uint8_t* schedule) {
    s = firstRound(s, kDecryptInput, schedule);
#pragma GCC unroll 1
    for (int r = 1; r < kRounds; ++r) {
        s = decryptMix(shiftRows(s, kDecryptShift), roundKey(schedule, r));
    }
    return lastRound(shiftRows(s, kDecryptShift), kDecryptLast, roundKey(schedule, kRounds));
}

[[gnu::target("ssse3")]] inline Columns load(const std::uint8_t* p) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16))};
}

[[gnu::target("ssse3")]] inline void store(Columns s, std::uint8_t* p) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), s.low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16), s.high);
}

[[gnu::target("ssse3")]] inline Columns add(Columns a, Columns b) {
    return {add(a.low, b.low), add(a.high, b.high)};
}

/// Round 0 and the last round add the key to the state byte itself; the rounds
/// between add it to the kept form, with the S-box's constants folded in. Every
/// round key is stored by rows.
void prepareSchedule(const std::uint32_t* words, std::uint8_t* schedule,
                     const Representation& form) {
    for (int round = 0; round <= kRounds; ++round) {
        for (int column = 0; column < 8; ++column) {
            for (int row = 0; row < 4; ++row) {
                const auto key = static_cast<std::uint8_t>(words[8 * round + column] >> (8 * row));
                const auto withConstant = static_cast<std::uint8_t>(key ^ form.outputConstant);
                std::uint8_t& out =
                    schedule[kBlockBytes * round + 16 * rowRegister(row) + rowByte(column, row)];
                if (round == 0) {
                    out = key;
                } else if (round == kRounds) {
                    out = withConstant;
                } else {
                    out = form.basis[withConstant] ^ form.inputConstant;
                }
            }
        }
    }
}

}  // namespace

bool available() {
    return __builtin_cpu_supports("ssse3");
}

void prepareEncryptSchedule(const std::uint32_t* words, std::uint8_t* schedule) {
    prepareSchedule(words, schedule, kEncryptForm);
}

void prepareDecryptSchedule(const std::uint32_t* words, std::uint8_t* schedule) {
    prepareSchedule(words, schedule, kDecryptForm);
}

[[gnu::target("ssse3")]] void encryptBlock(const std::uint8_t* in, std::uint8_t* out,
                                           const std::uint8_t* schedule) {
    store(columnsOf(encryptRows(rowsOf(load(in)), schedule)), out);
}

[[gnu::target("ssse3")]] void decryptBlock(const std::uint8_t* in, std::uint8_t* out,
                                           const std::uint8_t* schedule) {
    store(columnsOf(decryptRows(rowsOf(load(in)), schedule)), out);
}

/// The chain stays by rows from block to block; only the plain text going in and
/// the cipher text coming out are transposed, off the chain's path.
[[gnu::target("ssse3")]] void encryptCbc(const std::uint8_t* iv, std::uint8_t* data,
                                         std::size_t size, const std::uint8_t* schedule) {
    Rows chain = rowsOf(load(iv));
    for (std::size_t at = 0; at < size; at += kBlockBytes) {
        chain = encryptRows(add(rowsOf(load(data + at)), chain), schedule);
        store(columnsOf(chain), data + at);
    }
}

/// One block at a time: two side by side would not fit the sixteen registers.
[[gnu::target("ssse3")]] void decryptCbc(const std::uint8_t* iv, std::uint8_t* data,
                                         std::size_t size, const std::uint8_t* schedule) {
    Columns previous = load(iv);
    for (std::size_t at = 0; at < size; at += kBlockBytes) {
        const Columns cipher = load(data + at);
        store(add(columnsOf(decryptRows(rowsOf(cipher), schedule)), previous), data + at);
        previous = cipher;
    }
}

}  // namespace EncryptStringSample::byte_shuffle

#endif
