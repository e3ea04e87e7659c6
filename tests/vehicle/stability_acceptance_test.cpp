// The sandbox truck's stability helpers and recovery, driven through the truck lab.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/rigidbody.h"
#include "tests/vehicle/lab_figures.h"
#include "vehicle/car_controller.h"
#include "vehicle/lab/truck_lab.h"

namespace lab {
namespace {

TEST(StabilityAcceptanceTest, AntiRollBarsReduceTheBodyRollInASteadyTurn) {
    const Summary with = profile("turn");
    const Summary without = profile(
        "turn", {"antiRollFrontHorizontal=0", "antiRollRearHorizontal=0", "antiRollVertical=0"});
    EXPECT_GT(figure(without, "max_roll_deg"), 0.5);  // the turn leans the truck at all
    // Both runs drive the same profile and differ just in the three anti-roll values. If the run
    // without bars leans 5 degrees, the one with them must stay below 4.
    EXPECT_LT(figure(with, "max_roll_deg"), 0.8 * figure(without, "max_roll_deg"));
}

TEST(StabilityAcceptanceTest, HelpersDampTheSlalomAndTheTruckDoesNotSpinOut) {
    const Summary with = profile("slalom");
    const Summary without = profile("slalom", {"steeringHelper=false", "tractionHelper=false"});
    // The overshoot is compared between the runs, while spin and slide have fixed limits that
    // apply with the helpers on; the run without them may spin out and the test still passes.
    EXPECT_LT(figure(with, "yaw_rate_overshoot"), figure(without, "yaw_rate_overshoot"));
    EXPECT_EQ(figure(with, "spun_out"), 0.0);
    EXPECT_LT(figure(with, "max_slide_deg"), 10.0);
}

TEST(StabilityAcceptanceTest, EspFlagsTheLaneChangeAndBrakesOnlyTheWheelsItNames) {
    const Summary on = profile("lane-change");
    EXPECT_GT(figure(on, "esp_active_frames"), 0.0);
    // Either kind of flag is enough: the sum is above zero whether the manoeuvre raised
    // understeer, oversteer or both.
    EXPECT_GT(figure(on, "esp_understeer_frames") + figure(on, "esp_oversteer_frames"), 0.0);
    EXPECT_GT(figure(on, "esp_braked_named_frames"), 0.0);
    // The pedal stays up the whole drive: any other brake torque would be a fault.
    EXPECT_EQ(figure(on, "esp_braked_other_frames"), 0.0);
    const Summary off = profile("lane-change", {"ESP=false"});
    EXPECT_EQ(figure(off, "esp_active_frames"), 0.0);
    EXPECT_EQ(figure(off, "esp_braked_named_frames"), 0.0);
}

TEST(StabilityAcceptanceTest, TruckOnItsRoofIsSetUprightOnItsHeadingAfterThreeSeconds) {
    const Summary s = profile("roof");
    EXPECT_GT(figure(s, "reset_after_s"), 3.0);
    EXPECT_LT(figure(s, "reset_after_s"), 3.5);
    EXPECT_NEAR(figure(s, "reset_lift_m"), 3.0, 0.05);
    EXPECT_LT(figure(s, "reset_heading_change_deg"), 1.0);
    EXPECT_EQ(figure(s, "upright_at_end"), 1.0);
}

// The helper turns the velocity with the heading, unless the heading jumped (a reset, a
// teleport): then the velocity is left alone for that step.
TEST(StabilityAcceptanceTest, SteeringHelperSkipsTheVelocityTurnAfterAHeadingJump) {
    // The 12 and -30 rows turn opposite ways and share the same 2 degree ceiling, so a jump has to
    // be recognised by its size and not by its sign.
    struct Case {
        float jumpDeg;
        float minTurnDeg;
        float maxTurnDeg;
    } cases[] = {
        {8.0f, 3.0f, 8.0f},  // 8 × 1 / 2 = 4 degrees from the helper, a little from the tyres
        {12.0f, 0.0f, 2.0f},
        {-30.0f, 0.0f, 2.0f},
    };
    for (const Case& c : cases) {
        TruckLab truck({HR_CONTENT_DIR,
                        {"steerHelperLinearVelStrength=1", "steerHelperAngularVelStrength=0"}});
        constexpr float kJumpAt = 6.0f;
        bool jumped = false;
        // The gas is an on-off switch at 50 km/h, read from the last sample, which keeps the truck
        // near that speed until the jump. The later check that v0 exceeds 10 m/s (36 km/h)
        // confirms it.
        auto controls = [](float, const Sample& last) {
            DriverInputs in;
            in.gas = last.speedKmh < 50.0f ? 1.0f : 0.0f;
            return in;
        };
        // The flag makes this a single jump, on the first call at or after 6 s. Without it the
        // body would be turned again on later steps of the 0.1 s that remain.
        auto tweak = [&](float t, VHX_CarControllerV3& car) {
            if (jumped || t < kJumpAt) return;
            jumped = true;
            engine::Transform& body = car.transform();
            // Multiplying from the left turns the body about the world's vertical axis, whatever
            // its tilt. The velocity is not touched here, so a turn seen in it comes from the
            // simulation step.
            body.setRotation(engine::angleAxis(c.jumpDeg, engine::Vec3(0, 1, 0)) * body.rotation());
        };
        std::string error;
        auto run = truck.run(Placement{}, kJumpAt + 0.1f, controls, {}, error, tweak);
        ASSERT_TRUE(run) << error;
        const auto& samples = run->samples;
        // Takes the first sample at the jump time; the 1e-4 s of slack allows for rounding in a
        // time stored as float. The sample before it gives the velocity to compare with, which is
        // why begin() is ruled out below.
        const auto after = std::find_if(samples.begin(), samples.end(),
                                        [](const Sample& s) { return s.t >= kJumpAt - 1e-4f; });
        ASSERT_TRUE(after != samples.end() && after != samples.begin());
        const engine::Vec3 v0 = std::prev(after)->velocity;
        const engine::Vec3 v1 = after->velocity;
        const float turned =
            engine::angleBetween(engine::Vec3(v0.x, 0, v0.z), engine::Vec3(v1.x, 0, v1.z));
        EXPECT_GT(glm::length(v0), 10.0f) << c.jumpDeg;
        EXPECT_GE(turned, c.minTurnDeg) << c.jumpDeg;
        EXPECT_LE(turned, c.maxTurnDeg) << c.jumpDeg;
    }
}

}  // namespace
}  // namespace lab
