#pragma once
// The simulated ad network's banners and full-screen ads drawn as placeholders in
// the desktop window, with a close control on full-screen ads.

#include "engine/render/screen_overlay.h"

/// An overlay over whichever ad SDK is installed when it is the simulated network;
/// it draws nothing for any other.
engine::ScreenOverlay adPlaceholderOverlay();
