#include "startup/string_cipher.h"

#include <cstring>
#include <limits>
#include <stdexcept>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <span>
#include <vector>

#include "startup/base64.h"
#include "startup/rijndael256.h"
#include "startup/utf8_text.h"

namespace EncryptStringSample {

namespace {

constexpr std::size_t kSaltBytes = StringCipher::Keysize / 8;
constexpr std::size_t kVectorBytes = Rijndael256::kBlockBytes;
constexpr std::size_t kHeaderBytes = kSaltBytes + kVectorBytes;
constexpr std::size_t kBlock = Rijndael256::kBlockBytes;

using Key = std::array<std::uint8_t, Rijndael256::kKeyBytes>;

/// The derived key, wiped when it goes out of scope.
class DerivedKey {
public:
    DerivedKey(std::string_view passPhrase, std::span<const std::uint8_t> salt) {
        const int ok =
            PKCS5_PBKDF2_HMAC(passPhrase.data(), static_cast<int>(passPhrase.size()), salt.data(),
                              static_cast<int>(salt.size()), StringCipher::DerivationIterations,
                              EVP_sha1(), static_cast<int>(key_.size()), key_.data());
        if (ok != 1) throw std::runtime_error("StringCipher: key derivation failed");
    }
    ~DerivedKey() { OPENSSL_cleanse(key_.data(), key_.size()); }
    DerivedKey(const DerivedKey&) = delete;
    DerivedKey& operator=(const DerivedKey&) = delete;

    std::span<const std::uint8_t, Rijndael256::kKeyBytes> bytes() const { return key_; }

private:
    Key key_{};
};

std::span<const std::uint8_t> asBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

/// PKCS#7: 1 to 32 bytes, each holding the count; a full block when already aligned.
void pad(std::vector<std::uint8_t>& data) {
    const std::size_t count = kBlock - data.size() % kBlock;
    data.insert(data.end(), count, static_cast<std::uint8_t>(count));
}

/// The length without the padding; throws when the padding is not well formed.
std::size_t unpaddedLength(std::span<const std::uint8_t> data) {
    const std::size_t count = data.back();
    if (count == 0 || count > kBlock) throw CipherError(DecryptFailure::NotDeciphered);
    for (std::size_t i = data.size() - count; i < data.size(); ++i) {
        if (data[i] != count) throw CipherError(DecryptFailure::NotDeciphered);
    }
    return data.size() - count;
}

}  // namespace

const char* describe(DecryptFailure failure) {
    switch (failure) {
        case DecryptFailure::NotBase64:
            return "the text is not Base64";
        case DecryptFailure::NoCipherText:
            return "the text is too short to hold an enciphered block";
        case DecryptFailure::NotWholeBlocks:
            return "the enciphered part is not a whole number of 32-byte blocks";
        case DecryptFailure::NotDeciphered:
            return "the text does not decipher (wrong passphrase, or damaged or cut-off text)";
        case DecryptFailure::NotUtf8:
            return "the text is not UTF-8";
    }
    return "unknown failure";
}

CipherError::CipherError(DecryptFailure failure)
    : std::runtime_error(std::string("cipher: ") + describe(failure)), failure_(failure) {}

StringCipher::Entropy StringCipher::Generate256BitsOfRandomEntropy() {
    Entropy bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("StringCipher: the random generator failed");
    }
    return bytes;
}

std::string StringCipher::Encrypt(std::string_view plainText, std::string_view passPhrase) {
    if (!isValidUtf8(plainText)) throw CipherError(DecryptFailure::NotUtf8);
    const Entropy salt = Generate256BitsOfRandomEntropy();
    const Entropy vector = Generate256BitsOfRandomEntropy();
    const DerivedKey key(passPhrase, salt);

    // Salt, vector and text go into place in one allocation (salt | vector | text | padding).
    const auto text = asBytes(plainText);
    // Header, text and padding must fit one buffer whose size does not wrap around.
    if (text.size() > std::numeric_limits<std::size_t>::max() / 2) {
        throw std::length_error("StringCipher: the text is too long");
    }
    std::vector<std::uint8_t> message(kHeaderBytes + text.size());
    std::memcpy(message.data(), salt.data(), kSaltBytes);
    std::memcpy(message.data() + kSaltBytes, vector.data(), kVectorBytes);
    if (!text.empty()) std::memcpy(message.data() + kHeaderBytes, text.data(), text.size());
    pad(message);
    Rijndael256(key.bytes()).encryptCbc(vector, std::span(message).subspan(kHeaderBytes));
    return toBase64(message);
}

std::string StringCipher::Decrypt(std::string_view cipherText, std::string_view passPhrase) {
    std::optional<std::vector<std::uint8_t>> message = fromBase64(cipherText);
    if (!message) throw CipherError(DecryptFailure::NotBase64);
    if (message->size() <= kHeaderBytes) throw CipherError(DecryptFailure::NoCipherText);
    if ((message->size() - kHeaderBytes) % kBlock != 0) {
        throw CipherError(DecryptFailure::NotWholeBlocks);
    }
    const std::span<std::uint8_t> all(*message);
    const auto salt = all.first<kSaltBytes>();
    const auto vector = all.subspan<kSaltBytes, kVectorBytes>();
    const auto body = all.subspan(kHeaderBytes);

    const DerivedKey key(passPhrase, salt);
    Rijndael256(key.bytes()).decryptCbc(vector, body);
    const std::size_t length = unpaddedLength(body);
    std::string text(reinterpret_cast<const char*>(body.data()), length);
    // A wrong passphrase passes the padding check about once in 256 tries; its
    // output is noise, which is almost never UTF-8. That is the same failure as bad
    // padding, and never garbage handed to the reader as if it were the document.
    if (!isValidUtf8(text)) throw CipherError(DecryptFailure::NotDeciphered);
    return text;
}

}  // namespace EncryptStringSample
