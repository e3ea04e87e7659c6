// Base64: decoding any text never fails badly, and what decodes encodes back to a
// text that decodes to the same bytes.

#include <algorithm>
#include <cstdlib>
#include <span>

#include "fuzz/fuzz_support.h"
#include "startup/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto decoded = EncryptStringSample::fromBase64(fuzzing::asText(data, size));
    if (decoded &&
        EncryptStringSample::fromBase64(EncryptStringSample::toBase64(*decoded)) != decoded)
        std::abort();
    const std::span<const std::uint8_t> bytes(data, size);
    const auto again = EncryptStringSample::fromBase64(EncryptStringSample::toBase64(bytes));
    if (!again || !std::equal(again->begin(), again->end(), bytes.begin(), bytes.end()))
        std::abort();
    return 0;
}
