#pragma once
// Where each level puts its end point (and, for two levels, the boundary). Levels
// 0 to 4 take the place and full turn of their marker in the scene; levels 5 to 14
// have fixed places, turned about the vertical axis only. Levels 5 and 9 share one.

#include <optional>

#include "engine/core/math.h"

struct LevelPlacement {
    /// Levels 0 to 4: the end point goes to the level's marker instead of `endpoint`.
    bool atMarker = false;
    engine::Vec3 endpoint{0.0f};
    float turnDegrees = 0.0f;  ///< about the vertical axis
    std::optional<engine::Vec3> boundary;
};

inline constexpr int kLevelCount = 15;
inline constexpr int kMarkedLevels = 5;  ///< levels 0 to 4 are placed at markers

/// The placement of `level`, or nullopt for a number that is no level.
std::optional<LevelPlacement> levelPlacement(int level);
