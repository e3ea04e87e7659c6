#pragma once
// The game's side of the desktop player: the follow camera's view, colours for the
// bare colliders of the sandbox, controller buttons on the truck's keys (Y on the
// recover key), the engine tone from the player's truck, what Esc and lost focus
// mean in each scene (the HUD's pause, the menu's quit dialog) and the control
// mode kept in the desktop settings.

namespace engine {
struct DesktopOptions;
}

void addDesktopGameHooks(engine::DesktopOptions& options);
