#pragma once
// Arithmetic in Rijndael's field GF(2^8) for the engines' tables, all constexpr so
// every table is built by the compiler from the field itself.

#include <array>
#include <cstdint>

namespace EncryptStringSample::rijndael_field {

using ByteTable = std::array<std::uint8_t, 256>;

// ShiftRows for a 256-bit block: rows 1, 2 and 3 shift by 1, 3 and 4 columns (AES's
// 1, 2, 3 hold only for its four columns).
inline constexpr int kShift1 = 1;
inline constexpr int kShift2 = 3;
inline constexpr int kShift3 = 4;

constexpr std::uint8_t xtime(std::uint8_t x) {
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1B : 0x00));
}

/// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr std::uint8_t gmul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b) {
        if (b & 1) product ^= a;
        a = xtime(a);
        b >>= 1;
    }
    return product;
}

/// x^n by squaring: the tables call this thousands of times at compile time, and n
/// multiplications each would exceed what some compilers allow a constant expression.
constexpr std::uint8_t power(std::uint8_t x, int n) {
    std::uint8_t result = 1;
    for (; n > 0; n >>= 1) {
        if (n & 1) result = gmul(result, x);
        x = gmul(x, x);
    }
    return result;
}

/// The multiplicative inverse, x^254 (0 for 0).
constexpr std::uint8_t inverse(std::uint8_t x) {
    return power(x, 254);
}

constexpr std::uint8_t rotl8(std::uint8_t x, int n) {
    return static_cast<std::uint8_t>((x << n) | (x >> (8 - n)));
}

/// The linear part of the S-box's affine map; the S-box adds kAffineConstant after it.
constexpr std::uint8_t affineLinear(std::uint8_t x) {
    return static_cast<std::uint8_t>(x ^ rotl8(x, 1) ^ rotl8(x, 2) ^ rotl8(x, 3) ^ rotl8(x, 4));
}
constexpr std::uint8_t kAffineConstant = 0x63;

constexpr ByteTable invert(const ByteTable& box) {
    ByteTable inverse{};
    for (int a = 0; a < 256; ++a) inverse[box[a]] = static_cast<std::uint8_t>(a);
    return inverse;
}

/// The S-box: the multiplicative inverse (0 for 0), then the affine map. The
/// inverses come from powers of the generator 3.
constexpr ByteTable makeSbox() {
    ByteTable power{};
    ByteTable logarithm{};
    std::uint8_t x = 1;
    for (int i = 0; i < 255; ++i) {
        power[i] = x;
        logarithm[x] = static_cast<std::uint8_t>(i);
        x = gmul(x, 3);
    }
    ByteTable box{};
    for (int a = 0; a < 256; ++a) {
        const std::uint8_t inverse = a == 0 ? 0 : power[(255 - logarithm[a]) % 255];
        box[a] = static_cast<std::uint8_t>(affineLinear(inverse) ^ kAffineConstant);
    }
    return box;
}

inline constexpr ByteTable kSbox = makeSbox();
inline constexpr ByteTable kInverseSbox = invert(kSbox);

static_assert(kSbox[0x00] == 0x63 && kSbox[0x53] == 0xED && kSbox[0xFF] == 0x16);

}  // namespace EncryptStringSample::rijndael_field
