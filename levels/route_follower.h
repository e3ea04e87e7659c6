#pragma once
// The autopilot's driving: it follows a route's centre line with look-ahead
// steering, picks its speed from the bends, the descents and the jumps ahead,
// passes spike strips and obstacles on their free side, and stops on the end point.
// It only turns a truck's state into the driver's input, so it is tested without
// physics and drives any truck the same way a player's controls do.

#include <vector>

#include "engine/core/math.h"
#include "levels/level_file.h"
#include "levels/route.h"

namespace levels {

struct TruckState {
    engine::Vec3 position{0.0f};
    engine::Vec3 forward{0.0f, 0.0f, 1.0f};
    float speed = 0.0f;             ///< m/s along `forward` (negative rolling back)
    float maxSteerDegrees = 40.0f;  ///< the wheels' lock at this speed
    float wheelbase = 3.3f;         ///< metres between the axles
    bool grounded = true;           ///< any wheel on the ground
};

struct DriverCommand {
    float gas = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;  ///< -1 full left .. 1 full right
    float handbrake = 0.0f;
    bool boost = false;
};

/// Numbers that shape the driving; the defaults suit every truck of the garage.
struct FollowerTuning {
    float lookAheadMin = 6.0f;       ///< metres
    float lookAheadPerSpeed = 0.5f;  ///< extra metres per m/s
    float lookAheadMax = 24.0f;
    float cruiseSpeed = 22.0f;        ///< m/s on open road (about 80 km/h)
    float lateralAccel = 3.2f;        ///< m/s^2 allowed in bends
    float brakeDecel = 3.5f;          ///< m/s^2 planned when slowing for what is ahead
    float steepDescentGrade = -0.1f;  ///< below this grade the speed is held down
    float descentSpeed = 15.0f;       ///< m/s on steep descents
    float plankSpeed = 11.0f;         ///< m/s on narrow planks
    float jumpSpeedMargin = 1.15f;    ///< take-off speed over the least that clears the gap
    float jumpExtra = 1.5f;           ///< m/s more still, for the wind and the climb
    float speedGain = 0.3f;           ///< pedal per m/s of speed error
    float hazardHalfWidth = 1.6f;     ///< metres across a spike strip or obstacle, each side
    float truckHalfWidth = 1.2f;
    float hazardClearance = 0.6f;  ///< metres kept between truck and hazard
    float avoidBefore = 40.0f;     ///< metres before a hazard the truck moves aside
    float avoidAfter = 8.0f;       ///< and after it, before coming back
    float stopBefore = 1.0f;       ///< metres before the end point the truck is to stand
    float searchWindow = 30.0f;    ///< metres around the last progress searched each step
};

class RouteFollower {
public:
    RouteFollower(const LevelFile& level, FollowerTuning tuning = {});

    /// The input for this step; also moves the progress along the route.
    DriverCommand drive(const TruckState& truck);

    float progress() const { return progress_; }
    float routeLength() const { return route_.length(); }
    bool arrived() const { return arrived_; }
    /// The speed the planner wants at a distance along the route (m/s).
    float plannedSpeed(float distance) const;
    /// The offset across the road (right positive) the truck aims for at a distance.
    float plannedOffset(float distance) const;
    int hazardsPassed() const { return hazardsPassed_; }

private:
    void planSpeeds(const LevelFile& level);
    std::size_t sampleAt(float distance) const;
    void track(engine::Vec3 position);
    float steerFor(const TruckState& truck) const;
    void pedalsFor(const TruckState& truck, DriverCommand& command) const;

    Route route_;
    FollowerTuning tuning_;
    std::vector<LevelItem> hazards_;
    std::vector<float> speedLimit_;    ///< per route sample, m/s
    std::vector<float> takeOffSpeed_;  ///< per sample: at least this fast (0: no minimum)
    float progress_ = 0.0f;
    bool arrived_ = false;
    int hazardsPassed_ = 0;
};

}  // namespace levels
