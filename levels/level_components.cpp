#include "levels/level_components.h"

#include "engine/core/component_types.h"
#include "levels/level_library.h"
#include "levels/level_road.h"

namespace levels {

void registerLevelComponents() {
    engine::ComponentTypes::add<LevelRoad>();
}

void setUpLevels(engine::Runtime& runtime, const std::filesystem::path& contentDir,
                 LevelLibrary& library) {
    registerLevelComponents();
    library.load(contentDir / "levels");
    library.provideTo(runtime);
}

}  // namespace levels
