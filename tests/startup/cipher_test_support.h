/*
 * Converts byte buffers to and from hex text and runs them through libmcrypt, giving cipher
 * results that owe nothing to the program's own code. Nothing is shared between calls: the cipher
 * helper opens, keys, uses and closes its module within one call and reports failures by throwing.
 */
#pragma once
// Helpers of the cipher tests: hex text, and libmcrypt's "rijndael-256" as the
// independent reference.

#include <mcrypt.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace EncryptStringSample::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes fromHex(std::string_view hex) {
    Bytes bytes;
    // Two digits make one byte, so a lone last digit is dropped: "abc" yields just 0xab.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

inline std::string toHex(const Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

/// Runs libmcrypt's rijndael-256 in `mode` ("ecb" or "cbc") over whole blocks.
inline Bytes mcryptRijndael256(const char* mode, bool encrypt, const Bytes& key, const Bytes& iv,
                               Bytes data) {
    MCRYPT td = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr,
                                   const_cast<char*>(mode), nullptr);
    if (td == MCRYPT_FAILED) throw std::runtime_error("libmcrypt: no rijndael-256");
    Bytes keyCopy = key;
    // An empty `iv` becomes 32 zero bytes, one full block of this cipher, so libmcrypt has a whole
    // block to read from the pointer.
    Bytes ivCopy = iv.empty() ? Bytes(32) : iv;
    if (mcrypt_generic_init(td, keyCopy.data(), static_cast<int>(keyCopy.size()), ivCopy.data()) <
        0) {
        mcrypt_module_close(td);
        throw std::runtime_error("libmcrypt: init failed");
    }
    // Works in place on the by-value `data`, leaving the caller's buffer unchanged. The result
    // code is kept until the module is released, so a throw leaks nothing.
    const int rc = encrypt ? mcrypt_generic(td, data.data(), static_cast<int>(data.size()))
                           : mdecrypt_generic(td, data.data(), static_cast<int>(data.size()));
    mcrypt_generic_deinit(td);
    mcrypt_module_close(td);
    if (rc != 0) throw std::runtime_error("libmcrypt: cipher failed");
    return data;
}

}  // namespace EncryptStringSample::testing
