#pragma once
// What the harnesses share: the input as text, and the holders of the configuration
// put back before each input, so every run starts from the same state.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"
#include "startup/ad_ids.h"
#include "startup/game_start_script.h"
#include "startup/morrow_ads.h"
#include "startup/utils_pel_sdk.h"

namespace fuzzing {

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Log lines would flood the output; they are still kept, as in a run.
inline void quietLog() {
    static const bool once = [] {
        engine::Log::setEcho(false);
        return true;
    }();
    (void)once;
}

/// Drops the lines an input wrote. The log keeps lines for a whole run; kept across
/// inputs they would look like memory an input never gave back.
inline void forgetLog() {
    engine::Log::clearForTests();
}

inline void resetConfigurationHolders() {
    PelAdSdk::AdIDs::resetForTests();
    PelAdSdk::MorrowAds::resetForTests();
    PelAdSdk::UtilsPelSdk::resetForTests();
    GameStartScript::resetForTests();
}

}  // namespace fuzzing
