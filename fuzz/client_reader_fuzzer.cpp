// The client reader on any document: it applies it (and writes the store) or stops
// with a ConfigError.

#include "engine/platform/memory_store.h"
#include "fuzz/fuzz_support.h"
#include "startup/client_config_reader.h"
#include "startup/config_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::quietLog();
    fuzzing::resetConfigurationHolders();
    engine::MemoryStore store;
    try {
        PelAdSdk::ClientConfigReader::read(
            PelAdSdk::ConfigDocument::parse(fuzzing::asText(data, size),
                                            PelAdSdk::DoctypeRule::IgnoreDefinitions,
                                            "remote copy"),
            store);
    } catch (const PelAdSdk::ConfigError&) {
    }
    fuzzing::forgetLog();
    return 0;
}
