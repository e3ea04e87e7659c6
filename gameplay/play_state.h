#pragma once
// Small steps the level's behaviours share: showing scene objects they may not have,
// changing saved entries, and what every end-of-level dialog does when it opens.

#include <cstdint>
#include <string_view>

#include "engine/core/game_object.h"

namespace engine {
class Runtime;
}

namespace PlayState {

/// Shows or hides the object when the reference still names one.
void show(const engine::Ref<engine::GameObject>& object, bool on);

/// A saved integer, or `fallback` when absent or when the run has no store.
std::int32_t savedInt(engine::Runtime& runtime, std::string_view key, std::int32_t fallback = 0);
void setSavedInt(engine::Runtime& runtime, std::string_view key, std::int32_t value);
/// Reads, adds and writes the entry at once, so each payment is saved as it happens.
void addToSavedInt(engine::Runtime& runtime, std::string_view key, std::int32_t amount);

/// The interstitial of a level's end, then the big banner in place of the standard one.
void showGameOverAds();

/// With the dialogs' button delay switched on, plays the entrance of the "Outer" object's
/// animator, which holds the dialog's buttons back for a moment.
void delayDialogButtons(engine::Runtime& runtime);

}  // namespace PlayState
