#pragma once
// Whether bytes are well-formed UTF-8 text.

#include <string_view>

namespace EncryptStringSample {

/// True for well-formed UTF-8: no stray or missing continuation bytes, no overlong
/// forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes);

}  // namespace EncryptStringSample
