#pragma once
// Base64 with the standard alphabet and "=" padding, on OpenSSL's codec.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace EncryptStringSample {

/// One line, no line breaks.
std::string toBase64(std::span<const std::uint8_t> bytes);

/// The decoded bytes, or nullopt when `text` is not Base64. Spaces, tabs and line
/// breaks anywhere are skipped, as common decoders do (a copy saved with a final
/// line break still reads); everything else must be the alphabet in whole groups
/// of four, with "=" only as the last one or two characters.
std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view text);

}  // namespace EncryptStringSample
