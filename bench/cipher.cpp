// The identifier cipher: our Rijndael-256 in CBC mode against libmcrypt's
// "rijndael-256" in the same run, and one whole Decrypt of a 4 KiB document
// (dominated by the 1000 PBKDF2 iterations). Goal: at least twice libmcrypt's
// block cipher throughput.

#include <benchmark/benchmark.h>
#include <mcrypt.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "startup/rijndael256.h"
#include "startup/string_cipher.h"

namespace {

using EncryptStringSample::Rijndael256;
using EncryptStringSample::StringCipher;

constexpr std::size_t kBytes = 64 * 1024;

std::vector<std::uint8_t> patterned(std::size_t n, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 131);
    return bytes;
}

/// Our cipher over 64 KiB in place; range(0): 0 the fastest engine, 1 the portable one.
void runOurs(benchmark::State& state, bool encrypt) {
    const auto key = patterned(32, 1);
    const auto iv = patterned(32, 2);
    auto data = patterned(kBytes, 3);
    const auto engine =
        state.range(0) == 0 ? Rijndael256::Engine::Fastest : Rijndael256::Engine::Portable;
    const Rijndael256 cipher(std::span<const std::uint8_t, 32>(key.data(), 32), engine);
    state.SetLabel(cipher.usesHardware() ? "AES instructions" : "portable");
    const std::span<const std::uint8_t, 32> vector(iv.data(), 32);
    for (auto _ : state) {
        if (encrypt) {
            cipher.encryptCbc(vector, data);
        } else {
            cipher.decryptCbc(vector, data);
        }
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}

void BM_OurRijndael256CbcEncrypt(benchmark::State& state) {
    runOurs(state, true);
}
BENCHMARK(BM_OurRijndael256CbcEncrypt)->Arg(0)->Arg(1);

void BM_OurRijndael256CbcDecrypt(benchmark::State& state) {
    runOurs(state, false);
}
BENCHMARK(BM_OurRijndael256CbcDecrypt)->Arg(0)->Arg(1);

/// libmcrypt's rijndael-256 in CBC mode, keyed once like ours.
void runMcrypt(benchmark::State& state, bool encrypt) {
    auto key = patterned(32, 1);
    auto iv = patterned(32, 2);
    auto data = patterned(kBytes, 3);
    MCRYPT td = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr,
                                   const_cast<char*>("cbc"), nullptr);
    if (td == MCRYPT_FAILED || mcrypt_generic_init(td, key.data(), 32, iv.data()) < 0) {
        state.SkipWithError("libmcrypt has no rijndael-256");
        return;
    }
    for (auto _ : state) {
        if (encrypt) {
            mcrypt_generic(td, data.data(), static_cast<int>(data.size()));
        } else {
            mdecrypt_generic(td, data.data(), static_cast<int>(data.size()));
        }
        benchmark::DoNotOptimize(data.data());
    }
    mcrypt_generic_deinit(td);
    mcrypt_module_close(td);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}

void BM_McryptRijndael256CbcEncrypt(benchmark::State& state) {
    runMcrypt(state, true);
}
BENCHMARK(BM_McryptRijndael256CbcEncrypt);

void BM_McryptRijndael256CbcDecrypt(benchmark::State& state) {
    runMcrypt(state, false);
}
BENCHMARK(BM_McryptRijndael256CbcDecrypt);

void BM_DecryptA4KiBDocument(benchmark::State& state) {
    std::string document = "<AdConfiguration>\n";
    while (document.size() < 4096 - 40) document += "  <IDs UnityAdID=\"1234567\"/>\n";
    document += "</AdConfiguration>\n";
    const std::string enciphered = StringCipher::Encrypt(document, "934rA9dtFUKs8HGU");
    for (auto _ : state) {
        benchmark::DoNotOptimize(StringCipher::Decrypt(enciphered, "934rA9dtFUKs8HGU"));
    }
}
BENCHMARK(BM_DecryptA4KiBDocument)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
