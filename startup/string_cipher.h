#pragma once
// The passphrase cipher of the shipped advertising configuration.
//
// An enciphered text is one Base64 text of: a 32-byte salt, a 32-byte
// initialisation vector, then the text's UTF-8 bytes enciphered with Rijndael-256
// in CBC mode with PKCS#7 padding, under a key derived from the passphrase with
// PBKDF2-HMAC-SHA1 (1000 iterations). Salt and vector are fresh for every call, so
// the same text never enciphers the same way twice.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace EncryptStringSample {

/// Why a text could not be deciphered; each is told apart so callers and tools can
/// say what went wrong.
enum class DecryptFailure {
    NotBase64,       ///< the text is not Base64
    NoCipherText,    ///< 64 bytes or fewer: salt and vector at most, nothing enciphered
    NotWholeBlocks,  ///< the enciphered part is not a whole number of 32-byte blocks
    /// The deciphered bytes are not a padded UTF-8 text. The format carries no
    /// integrity check, so a wrong passphrase cannot be told from damaged data.
    NotDeciphered,
    NotUtf8,  ///< Encrypt only: the text to encipher is not UTF-8
};

const char* describe(DecryptFailure failure);

class CipherError : public std::runtime_error {
public:
    explicit CipherError(DecryptFailure failure);
    DecryptFailure failure() const { return failure_; }

private:
    DecryptFailure failure_;
};

class StringCipher {
public:
    /// Key and block size, in bits.
    static constexpr std::int32_t Keysize = 256;
    /// Iterations of the key derivation.
    static constexpr std::int32_t DerivationIterations = 1000;

    using Entropy = std::array<std::uint8_t, Keysize / 8>;

    /// The enciphered Base64 text. `plainText` must be UTF-8 (else CipherError NotUtf8).
    static std::string Encrypt(std::string_view plainText, std::string_view passPhrase);
    /// The deciphered text; throws CipherError, and never returns part of a text.
    static std::string Decrypt(std::string_view cipherText, std::string_view passPhrase);
    /// 32 bytes from the system's cryptographic random generator.
    static Entropy Generate256BitsOfRandomEntropy();
};

}  // namespace EncryptStringSample
