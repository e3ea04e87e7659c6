#pragma once
// What the player's own keys and the window's events ask of the player, apart from
// driving and the UI: quit, pause or go back, full screen, a screenshot.

union SDL_Event;

namespace engine {

enum class WindowRequest {
    None,
    Quit,              ///< the window closed, or Ctrl+Q
    Back,              ///< Esc: the game pauses, or goes back in a menu
    FocusLost,         ///< the window lost the keyboard: release everything, pause
    ToggleFullscreen,  ///< F11
    Screenshot,        ///< F12
    Resized,           ///< the player changed the window's size
    VolumeDown,        ///< - : the player's own volume, on top of the game's
    VolumeUp,          ///< =
};

/// The request `event` makes; None for events that are input or nothing to the player.
/// Held keys repeating ask nothing again.
WindowRequest windowRequestFor(const SDL_Event& event);

}  // namespace engine
