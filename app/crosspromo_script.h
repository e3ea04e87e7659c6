#pragma once
// The headless script command that stands in for the advertising configuration's
// cross-promotion entries, so a script can show the icons against a picture server
// of its choosing without a configuration server:
//
//   crosspromo SLOT ENTRY    entry SLOT (1 to 5) reads ENTRY, as after a configuration

namespace engine {
class ScriptExtensions;
}

void addCrossPromoScriptCommand(engine::ScriptExtensions& extensions);
