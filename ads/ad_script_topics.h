#pragma once
// What headless scripts may ask of the simulated ad network:
//
//   print ads                  the calls the network received since the last `print ads`,
//                              one "ad CALL" line each, e.g.
//                              ad createBanner("ban-1", top-left, 320x50, "", "")
//   ads init-delay S|never     seconds from the SDK's initialisation until it reports
//                              ready; "never" keeps it from ever reporting

namespace engine {
class ScriptExtensions;
}

void registerAdScriptTopics(engine::ScriptExtensions& extensions);
