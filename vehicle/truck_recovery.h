#pragma once
// Puts a truck that left the road (rolled over, fell off the world) back where it
// last stood on all its wheels the right way up: at that point, facing the way it
// faced, at rest. A level whose rules forbid it (its boundary fails the level)
// simply has no TruckRecovery on its truck.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

class TruckRecovery final : public engine::Behaviour {
    HR_COMPONENT(TruckRecovery)

public:
    /// The key that recovers by default; the desktop's controller Y presses it too.
    static constexpr const char* kDefaultKey = "R";

    std::string recoverKey = kDefaultKey;
    /// Upright: the truck's up axis within this many degrees of the world's.
    float uprightDegrees = 20.0f;
    /// Put back this far above the remembered point, so the wheels settle onto the road.
    float dropHeight = 0.5f;

    void describe(engine::Visitor& v) override;
    void fixedUpdate() override;
    void update() override;

    /// Moves the truck to the last grounded upright pose now; false when it never had one.
    bool recover();
    bool hasSafePose() const { return hasPose_; }
    engine::Vec3 safePosition() const { return position_; }

private:
    bool groundedUpright() const;

    bool hasPose_ = false;
    engine::Vec3 position_{0.0f};
    float headingDegrees_ = 0.0f;
    bool hasCandidate_ = false;
    engine::Vec3 candidatePosition_{0.0f};
    float candidateHeading_ = 0.0f;
};
