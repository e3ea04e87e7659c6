// Reading the shipped advertising configuration: deciphering it (PBKDF2 key,
// Rijndael-256, Base64), parsing it and applying its records, against the floor
// any reader of that file pays in the same run: the same PBKDF2 derivation with
// OpenSSL and a pugixml parse of the same plain text. The "bytes" counter is the
// plain text read per iteration.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "startup/config_document.h"
#include "startup/startup_config_reader.h"
#include "startup/string_cipher.h"

namespace {

using EncryptStringSample::StringCipher;

constexpr const char* kPassphrase = "bench passphrase";

std::string localConfiguration() {
    std::ifstream file(std::string(HR_CONTENT_DIR) + "/adconfig/local.xml", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void BM_ReadConfiguration(benchmark::State& state) {
    const std::string plain = localConfiguration();
    if (plain.empty()) {
        state.SkipWithError("content/adconfig/local.xml is missing");
        return;
    }
    const std::string enciphered = StringCipher::Encrypt(plain, kPassphrase);
    std::size_t records = 0;
    for (auto _ : state) {
        const std::string text = StringCipher::Decrypt(enciphered, kPassphrase);
        const auto document =
            PelAdSdk::ConfigDocument::parse(text, PelAdSdk::DoctypeRule::Refuse, "bench");
        PelAdSdk::StartupConfigReader::read(document);
        records = document.records().size();
    }
    state.counters["records"] = static_cast<double>(records);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(plain.size()));
}
BENCHMARK(BM_ReadConfiguration)->Unit(benchmark::kMicrosecond);

void BM_Pbkdf2AndPugixmlFloor(benchmark::State& state) {
    const std::string plain = localConfiguration();
    std::array<unsigned char, 32> salt{};
    std::array<unsigned char, 32> key{};
    for (std::size_t i = 0; i < salt.size(); ++i) salt[i] = static_cast<unsigned char>(i * 37);
    std::size_t records = 0;
    for (auto _ : state) {
        PKCS5_PBKDF2_HMAC(
            kPassphrase, static_cast<int>(std::char_traits<char>::length(kPassphrase)), salt.data(),
            static_cast<int>(salt.size()), StringCipher::DerivationIterations, EVP_sha1(),
            static_cast<int>(key.size()), key.data());
        pugi::xml_document document;
        document.load_buffer(plain.data(), plain.size());
        records = 0;
        for (const pugi::xml_node ids : document.document_element().children("IDs")) {
            (void)ids;
            ++records;
        }
        benchmark::DoNotOptimize(key.data());
    }
    state.counters["records"] = static_cast<double>(records);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(plain.size()));
}
BENCHMARK(BM_Pbkdf2AndPugixmlFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
