#pragma once
// Registers the level components and offers the run's levels to the runtime.

#include <filesystem>

namespace engine {
class Runtime;
class ScriptExtensions;
}  // namespace engine

namespace levels {

class LevelLibrary;

void registerLevelComponents();
/// Registers the components and loads contentDir/levels into `library`, which must
/// outlive the runtime's scenes.
void setUpLevels(engine::Runtime& runtime, const std::filesystem::path& contentDir,
                 LevelLibrary& library);
/// From now on the autopilot drives every level the player starts (`--autopilot`).
void keepAutopilotOn(engine::Runtime& runtime);
/// `autopilot on|off` in scripts: the autopilot drives the shown player truck.
void addAutopilotScriptCommand(engine::ScriptExtensions& extensions);

}  // namespace levels
