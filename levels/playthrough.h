#pragma once
// Plays the whole game as a player would, with the autopilot at the wheel: from the
// menu it picks each level in turn on the level map, buys in the garage the dearest
// truck the cash allows (or drives one given truck), starts the mission, lets the
// autopilot drive, sits through the points count and the completion panel, and goes
// back to the menu for the next level, until level 14 is done.
//
//   playthrough [truck N]      in a headless script, from the start-up scene
//
// It prints one line per level (level, truck, result, game time, cash after); a level
// not completed is a failed expectation, so the run exits 1.

namespace engine {
class ScriptExtensions;
}

namespace levels {

void addPlaythroughScriptCommand(engine::ScriptExtensions& extensions);

}  // namespace levels
