#pragma once
// Small steps the level's behaviours share: changing saved entries and the ads of a
// level's end. (Showing objects and the dialogs' button delay are the HUD's helpers:
// flow/shown.h, flow/dialog_button_delay.h.)

#include <cstdint>
#include <string_view>

namespace engine {
class Runtime;
}

namespace PlayState {

/// A saved integer, or `fallback` when absent or when the run has no store.
std::int32_t savedInt(engine::Runtime& runtime, std::string_view key, std::int32_t fallback = 0);
void setSavedInt(engine::Runtime& runtime, std::string_view key, std::int32_t value);
/// Reads, adds and writes the entry at once, so each payment is saved as it happens.
void addToSavedInt(engine::Runtime& runtime, std::string_view key, std::int32_t amount);

/// The interstitial of a level's end, then the big banner in place of the standard one.
void showGameOverAds();

}  // namespace PlayState
