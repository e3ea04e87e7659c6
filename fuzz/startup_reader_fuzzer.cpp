// The start-up reader on any document: it applies it or stops with a ConfigError.

#include "fuzz/fuzz_support.h"
#include "startup/config_document.h"
#include "startup/startup_config_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::quietLog();
    fuzzing::resetConfigurationHolders();
    try {
        PelAdSdk::StartupConfigReader::read(PelAdSdk::ConfigDocument::parse(
            fuzzing::asText(data, size), PelAdSdk::DoctypeRule::Refuse, "local copy"));
    } catch (const PelAdSdk::ConfigError&) {
    }
    fuzzing::forgetLog();
    return 0;
}
