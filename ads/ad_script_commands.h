#pragma once
// What headless scripts can ask of the simulated ad network:
//
//   print ads                 the calls the game made since the last look, one per line
//   expect-ads "CALL" ...     the calls since the last look are exactly these, in order
//                             (none given: no call); either way the next look starts here
//
// Calls read as the network records them: showInterstitialAd("end").

namespace engine {
class ScriptExtensions;
}

void registerAdScriptCommands(engine::ScriptExtensions& extensions);
