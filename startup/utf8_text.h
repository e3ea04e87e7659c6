#pragma once
// Whether bytes are well-formed UTF-8 text.

#include <cstddef>
#include <string_view>

namespace EncryptStringSample {

/// True for well-formed UTF-8: no stray or missing continuation bytes, no overlong
/// forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes);
/// Offset of the first sequence that is not well-formed UTF-8, or npos.
std::size_t firstInvalidUtf8(std::string_view bytes);

}  // namespace EncryptStringSample
