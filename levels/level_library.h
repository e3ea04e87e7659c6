#pragma once
// The game's fifteen levels for one run, read once from content/levels/ and offered
// to the runtime, so a level's road can be built whenever its content is shown.

#include <array>
#include <filesystem>
#include <optional>

#include "levels/level_file.h"

namespace engine {
class Runtime;
}

namespace levels {

class LevelLibrary {
public:
    static constexpr int kLevelCount = 15;

    /// Reads level_00.json ... level_14.json; a missing or bad file is logged once with
    /// its problem and leaves that level without a road. Returns how many loaded.
    int load(const std::filesystem::path& levelsDir);
    void provideTo(engine::Runtime& runtime);

    /// The level, or nullptr when its number is out of range or its file failed.
    const LevelFile* level(int number) const;
    static const LevelLibrary* of(const engine::Runtime& runtime);

private:
    std::array<std::optional<LevelFile>, kLevelCount> levels_;
};

}  // namespace levels
