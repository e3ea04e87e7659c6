#pragma once
// What `level-tool check` proves of a level before anyone drives it: the road
// closes on its end point, no stretch is steeper than the trucks climb, every gap
// can be jumped at the speed its run-up allows, and every item stands on the road.

#include <string>
#include <vector>

#include "levels/level_file.h"
#include "levels/route.h"

namespace levels {

/// The limits a level is held to; the defaults fit the cheapest truck.
struct LevelLimits {
    float closeMetres = 0.5f;          ///< the route's end within this of the end point
    float closeDegrees = 2.0f;         ///< and its heading within this
    float maxGrade = 0.22f;            ///< steepest road a loaded truck climbs (about 12 degrees)
    float maxRampGrade = 0.45f;        ///< a kicker's lip, taken at speed
    float jumpAcceleration = 1.4f;     ///< m/s^2 the cheapest truck keeps up on a run-up
    float maxJumpSpeed = 24.0f;        ///< m/s: no jump asks more than about 86 km/h
    float landingMarginMetres = 0.3f;  ///< the truck clears the far edge by this much
    float gravity = 9.81f;
};

struct LevelSummary {
    int level = -1;
    float length = 0.0f;
    float climb = 0.0f;
    float descent = 0.0f;
    int jumps = 0;
    int stunts = 0;
    int spikes = 0;
    int pickups = 0;
    /// Every problem found, each a sentence naming the piece or item; empty when fine.
    std::vector<std::string> problems;
};

LevelSummary checkLevel(const LevelFile& level, const LevelLimits& limits = {});

/// The take-off speed (m/s) a ramp whose lip climbs at `lipGrade` needs to clear a
/// gap of `gap` metres that lands `landingRise` metres higher (negative: lower);
/// infinite when no speed does.
float jumpSpeedNeeded(float lipGrade, float gap, float landingRise, float gravity);

}  // namespace levels
