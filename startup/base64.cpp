/*
 * Converts between bytes and Base64 text with OpenSSL's block codec. Encoding is one call into a
 * buffer sized beforehand. Decoding first drops white space, then checks the alphabet, the group
 * length and the padding, and only then calls the codec, whose result still includes the padding
 * and is cut to the real length.
 */
#include "startup/base64.h"

#include <openssl/evp.h>

#include <climits>

namespace EncryptStringSample {

namespace {

bool isSkipped(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

/// The text without skipped characters, or nullopt when a character is not Base64.
std::optional<std::string> significantCharacters(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text) {
        if (isSkipped(c)) continue;
        if (!isAlphabet(c) && c != '=') return std::nullopt;
        kept.push_back(c);
    }
    return kept;
}

/// How many "=" end the text (0 to 2), or nullopt when padding appears anywhere else.
std::optional<std::size_t> paddingLength(std::string_view groups) {
    const std::size_t firstPad = groups.find('=');
    if (firstPad == std::string_view::npos) return 0;
    // Everything from the first "=" to the end counts as padding: "QQ==" gives 2, while "QQ=A"
    // also counts 2 here and is refused below because of the "A".
    const std::size_t pads = groups.size() - firstPad;
    if (pads > 2) return std::nullopt;
    if (groups.find_first_not_of('=', firstPad) != std::string_view::npos) return std::nullopt;
    return pads;
}

}  // namespace

std::string toBase64(std::span<const std::uint8_t> bytes) {
    // Each started group of three bytes becomes four characters, and the codec also writes a
    // closing zero byte, hence the extra one. Five bytes need 4 * 2 + 1 = 9, and the resize below
    // leaves 8.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view text) {
    const std::optional<std::string> groups = significantCharacters(text);
    // The group length is tested after white space is gone, so a final line break does not spoil
    // it. The upper limit is there because the codec takes its length as an int.
    if (!groups || groups->size() % 4 != 0 || groups->size() > INT_MAX) return std::nullopt;
    const std::optional<std::size_t> pads = paddingLength(*groups);
    if (!pads) return std::nullopt;
    // Room for full groups, padding included: "QUI=" reserves 3 bytes, the codec reports 3, and
    // taking off one pad leaves 2. Padding implies at least one group, so that subtraction cannot
    // go below zero.
    std::vector<std::uint8_t> bytes(groups->size() / 4 * 3);
    const int decoded =
        EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(groups->data()),
                        static_cast<int>(groups->size()));
    if (decoded < 0) return std::nullopt;
    // The codec counts the padding as zero bytes.
    bytes.resize(static_cast<std::size_t>(decoded) - *pads);
    return bytes;
}

}  // namespace EncryptStringSample
