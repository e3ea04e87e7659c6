// Decrypt: any text either deciphers to UTF-8 or fails with a CipherError.

#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "startup/string_cipher.h"
#include "startup/utf8_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using EncryptStringSample::StringCipher;
    try {
        // The passphrase of the seed texts, so mutations reach the padding and text checks.
        const std::string text =
            StringCipher::Decrypt(fuzzing::asText(data, size), "Golden4Vector8Pw");
        if (!EncryptStringSample::isValidUtf8(text)) std::abort();
    } catch (const EncryptStringSample::CipherError&) {
    }
    return 0;
}
