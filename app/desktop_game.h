#pragma once
// The game's side of the desktop player: the follow camera's view, colours for the
// bare colliders of the sandbox, controller buttons on the truck's keys, and the
// engine tone from the player's truck.

namespace engine {
struct DesktopOptions;
}

void addDesktopGameHooks(engine::DesktopOptions& options);
