/*
 * Keeps the run's levels in a fixed array indexed by level number, filled by load and read through
 * level(). Other code reaches the library as a runtime service, and the pointers it gets point
 * into that array, so the library must outlive its users.
 */
#include "levels/level_library.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace levels {

int LevelLibrary::load(const std::filesystem::path& levelsDir) {
    int loaded = 0;
    for (int number = 0; number < kLevelCount; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "level_%02d.json", number);
        std::string error;
        levels_[static_cast<std::size_t>(number)] = loadLevelFile(levelsDir / name, error);
        auto& level = levels_[static_cast<std::size_t>(number)];
        // The number inside the file must match its name: level_03.json holding level 4 leaves
        // slot 3 empty, so a lookup never returns another level's road.
        if (level && level->level != number) {
            error = (levelsDir / name).string() + ": holds level " + std::to_string(level->level);
            level.reset();
        }
        if (level)
            ++loaded;
        else
            engine::Log::error(error);
    }
    return loaded;
}

void LevelLibrary::provideTo(engine::Runtime& runtime) {
    runtime.provide<LevelLibrary>(this);
}

const LevelFile* LevelLibrary::level(int number) const {
    if (number < 0 || number >= kLevelCount) return nullptr;
    const auto& level = levels_[static_cast<std::size_t>(number)];
    return level ? &*level : nullptr;
}

const LevelLibrary* LevelLibrary::of(const engine::Runtime& runtime) {
    return runtime.service<LevelLibrary>();
}

}  // namespace levels
