/*
 * Tells where a level's end point goes. Numbers outside 0 to 14 give nullopt, marker levels return
 * with only `atMarker` set, and the others copy their row of a fixed table.
 */
#include "flow/level_placement.h"

#include <array>

namespace {

// Without a `boundary`, PlayUI leaves the scene's own boundary where it is.
struct FixedPlace {
    engine::Vec3 endpoint;
    float turnDegrees;
    std::optional<engine::Vec3> boundary;
};

// Levels 5 to 14, in order.
const std::array<FixedPlace, kLevelCount - kMarkedLevels> kFixedPlaces = {{
    {{2283.0f, -2.3f, -631.0f}, 270.0f, std::nullopt},
    {{2551.0f, 152.0f, -19.0f}, 180.0f, std::nullopt},
    {{2861.0f, -25.0f, -5.0f}, 180.0f, std::nullopt},
    {{2865.0f, -50.0f, 34.7f}, 180.0f, std::nullopt},
    {{2283.0f, -2.3f, -631.0f}, 270.0f, std::nullopt},
    {{2944.0f, -213.0f, 202.5f}, 180.0f, std::nullopt},
    {{2641.0f, 101.0f, -86.0f}, 180.0f, std::nullopt},
    {{2304.0f, -380.0f, 103.0f}, 180.0f, engine::Vec3(0.0f, -400.0f, 0.0f)},
    {{2407.0f, -28.0f, -653.3f}, 270.0f, std::nullopt},
    {{4782.0f, -339.0f, 181.0f}, 180.0f, engine::Vec3(0.0f, -350.0f, 0.0f)},
}};

}  // namespace

std::optional<LevelPlacement> levelPlacement(int level) {
    if (level < 0 || level >= kLevelCount) return std::nullopt;
    LevelPlacement p;
    if (level < kMarkedLevels) {
        p.atMarker = true;
        return p;
    }
    // Row 0 belongs to level 5, so level 12 reads row 7, the first one with a boundary.
    const FixedPlace& fixed = kFixedPlaces[static_cast<std::size_t>(level - kMarkedLevels)];
    p.endpoint = fixed.endpoint;
    p.turnDegrees = fixed.turnDegrees;
    p.boundary = fixed.boundary;
    return p;
}
