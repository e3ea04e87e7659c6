#pragma once
// Registers the level components and offers the run's levels to the runtime.

#include <filesystem>

namespace engine {
class Runtime;
}

namespace levels {

class LevelLibrary;

void registerLevelComponents();
/// Registers the components and loads contentDir/levels into `library`, which must
/// outlive the runtime's scenes.
void setUpLevels(engine::Runtime& runtime, const std::filesystem::path& contentDir,
                 LevelLibrary& library);

}  // namespace levels
