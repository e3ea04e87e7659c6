// The identifier cipher: our Rijndael-256 in CBC mode against libmcrypt's
// "rijndael-256" in the same run, over 64 KiB and 4 KiB, and one whole Decrypt of
// a 4 KiB document (dominated by the 1000 PBKDF2 iterations). Goal: the portable
// engine (the one a processor without AES instructions runs) at least twice
// libmcrypt's throughput, both directions, both sizes. The table engine, Portable's
// fallback where there is no byte shuffle, is measured on its own.
// range(0) is the size in bytes; the bytes-processed counter shows the work done.
// The paired benchmarks run both sides in every iteration, for a ratio that a busy
// machine does not skew.

#include <benchmark/benchmark.h>
#include <mcrypt.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "startup/rijndael256.h"
#include "startup/string_cipher.h"

namespace {

using EncryptStringSample::Rijndael256;
using EncryptStringSample::StringCipher;

constexpr std::int64_t kSizes[] = {64 * 1024, 4 * 1024};

std::vector<std::uint8_t> patterned(std::size_t n, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 131);
    return bytes;
}

void sizes(benchmark::internal::Benchmark* b) {
    for (const std::int64_t size : kSizes) b->Arg(size);
}

/// Our cipher in place over range(0) bytes with `engine`.
void runOurs(benchmark::State& state, bool encrypt, Rijndael256::Engine engine) {
    const auto bytes = static_cast<std::size_t>(state.range(0));
    const auto key = patterned(32, 1);
    const auto iv = patterned(32, 2);
    auto data = patterned(bytes, 3);
    const Rijndael256 cipher(std::span<const std::uint8_t, 32>(key.data(), 32), engine);
    state.SetLabel(cipher.usesHardware()       ? "AES instructions"
                   : cipher.usesByteShuffles() ? "byte shuffles"
                                               : "tables");
    const std::span<const std::uint8_t, 32> vector(iv.data(), 32);
    for (auto _ : state) {
        if (encrypt) {
            cipher.encryptCbc(vector, data);
        } else {
            cipher.decryptCbc(vector, data);
        }
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_PortableRijndael256CbcEncrypt(benchmark::State& state) {
    runOurs(state, true, Rijndael256::Engine::Portable);
}
BENCHMARK(BM_PortableRijndael256CbcEncrypt)->Apply(sizes);

void BM_PortableRijndael256CbcDecrypt(benchmark::State& state) {
    runOurs(state, false, Rijndael256::Engine::Portable);
}
BENCHMARK(BM_PortableRijndael256CbcDecrypt)->Apply(sizes);

void BM_TablesRijndael256CbcEncrypt(benchmark::State& state) {
    runOurs(state, true, Rijndael256::Engine::Tables);
}
BENCHMARK(BM_TablesRijndael256CbcEncrypt)->Apply(sizes);

void BM_TablesRijndael256CbcDecrypt(benchmark::State& state) {
    runOurs(state, false, Rijndael256::Engine::Tables);
}
BENCHMARK(BM_TablesRijndael256CbcDecrypt)->Apply(sizes);

void BM_NativeRijndael256CbcEncrypt(benchmark::State& state) {
    runOurs(state, true, Rijndael256::Engine::Fastest);
}
BENCHMARK(BM_NativeRijndael256CbcEncrypt)->Apply(sizes);

void BM_NativeRijndael256CbcDecrypt(benchmark::State& state) {
    runOurs(state, false, Rijndael256::Engine::Fastest);
}
BENCHMARK(BM_NativeRijndael256CbcDecrypt)->Apply(sizes);

/// libmcrypt's rijndael-256 in CBC mode over range(0) bytes, keyed once like ours.
void runMcrypt(benchmark::State& state, bool encrypt) {
    auto key = patterned(32, 1);
    auto iv = patterned(32, 2);
    auto data = patterned(static_cast<std::size_t>(state.range(0)), 3);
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
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_McryptRijndael256CbcEncrypt(benchmark::State& state) {
    runMcrypt(state, true);
}
BENCHMARK(BM_McryptRijndael256CbcEncrypt)->Apply(sizes);

void BM_McryptRijndael256CbcDecrypt(benchmark::State& state) {
    runMcrypt(state, false);
}
BENCHMARK(BM_McryptRijndael256CbcDecrypt)->Apply(sizes);

/// Ours (portable) and libmcrypt in turn within each iteration, each timed on its
/// own: slow changes in the machine's load fall on both alike, so their ratio holds
/// on a busy machine. Counters: each side's MB/s, and ours over libmcrypt.
void runPaired(benchmark::State& state, bool encrypt) {
    const auto bytes = static_cast<std::size_t>(state.range(0));
    auto key = patterned(32, 1);
    auto iv = patterned(32, 2);
    auto ours = patterned(bytes, 3);
    auto theirs = patterned(bytes, 3);
    const Rijndael256 cipher(std::span<const std::uint8_t, 32>(key.data(), 32),
                             Rijndael256::Engine::Portable);
    const std::span<const std::uint8_t, 32> vector(iv.data(), 32);
    MCRYPT td = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr,
                                   const_cast<char*>("cbc"), nullptr);
    if (td == MCRYPT_FAILED || mcrypt_generic_init(td, key.data(), 32, iv.data()) < 0) {
        state.SkipWithError("libmcrypt has no rijndael-256");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{};
    Clock::duration theirsTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        if (encrypt) {
            cipher.encryptCbc(vector, ours);
        } else {
            cipher.decryptCbc(vector, ours);
        }
        benchmark::DoNotOptimize(ours.data());
        const auto middle = Clock::now();
        if (encrypt) {
            mcrypt_generic(td, theirs.data(), static_cast<int>(theirs.size()));
        } else {
            mdecrypt_generic(td, theirs.data(), static_cast<int>(theirs.size()));
        }
        benchmark::DoNotOptimize(theirs.data());
        oursTime += middle - start;
        theirsTime += Clock::now() - middle;
    }
    mcrypt_generic_deinit(td);
    mcrypt_module_close(td);
    const double total = static_cast<double>(state.iterations()) * static_cast<double>(bytes);
    const double oursSeconds = std::chrono::duration<double>(oursTime).count();
    const double theirsSeconds = std::chrono::duration<double>(theirsTime).count();
    if (oursSeconds > 0 && theirsSeconds > 0) {
        state.counters["ours_MBps"] = total / oursSeconds / 1e6;
        state.counters["libmcrypt_MBps"] = total / theirsSeconds / 1e6;
        state.counters["ratio"] = theirsSeconds / oursSeconds;
    }
    state.SetBytesProcessed(state.iterations() * 2 * state.range(0));
}

void BM_PairedPortableAndMcryptCbcEncrypt(benchmark::State& state) {
    runPaired(state, true);
}
BENCHMARK(BM_PairedPortableAndMcryptCbcEncrypt)->Apply(sizes);

void BM_PairedPortableAndMcryptCbcDecrypt(benchmark::State& state) {
    runPaired(state, false);
}
BENCHMARK(BM_PairedPortableAndMcryptCbcDecrypt)->Apply(sizes);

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
