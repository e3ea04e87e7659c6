#include "startup/utf8_text.h"

namespace EncryptStringSample {

namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

/// Length of the sequence that starts with `lead` and the allowed range of its
/// second byte (which rules out overlong forms, surrogates and values past U+10FFFF);
/// 0 for a byte that cannot start a sequence.
int sequenceLength(unsigned char lead, unsigned char& low, unsigned char& high) {
    low = 0x80;
    high = 0xBF;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
        return 4;
    }
    return 0;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    return firstInvalidUtf8(bytes) == std::string_view::npos;
}

std::size_t firstInvalidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        unsigned char low = 0;
        unsigned char high = 0;
        const int length = sequenceLength(lead, low, high);
        if (length == 0 || bytes.size() - i < static_cast<std::size_t>(length)) return i;
        if (length > 1) {
            const auto second = static_cast<unsigned char>(bytes[i + 1]);
            if (second < low || second > high) return i;
            for (int k = 2; k < length; ++k) {
                if (!isContinuation(static_cast<unsigned char>(bytes[i + k]))) return i;
            }
        }
        i += static_cast<std::size_t>(length);
    }
    return std::string_view::npos;
}

}  // namespace EncryptStringSample
