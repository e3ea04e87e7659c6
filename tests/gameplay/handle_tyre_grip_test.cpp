// Tyre grip: the wheel count and air time, the grip and downforce on the ground or
// shortly after leaving it, the extra gravity after 0.3 s, and the zones that switch it.

#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "gameplay/handle_tyre_grip.h"
#include "tests/gameplay/level_rig.h"
#include "vehicle/car_controller.h"

namespace {

using gameplay::testing::LevelRig;

struct GripTest : ::testing::Test {
    LevelRig level;
    HandleTyreGrip& grip = level.get<HandleTyreGrip>("Truck");
    VHX_CarControllerV3& car = level.get<VHX_CarControllerV3>("Truck");
    engine::Rigidbody& body = level.get<engine::Rigidbody>("Truck");

    GripTest() { grip.setEnabled(true); }
    void wheels(bool rl, bool fl, bool rr, bool fr) {
        car.groundedRL = rl;
        car.groundedFL = fl;
        car.groundedRR = rr;
        car.groundedFR = fr;
    }
};

TEST_F(GripTest, CountsTheWheelsOnTheGroundAndTheTimeInTheAir) {
    struct Case {
        bool rl, fl, rr, fr;
        int onGround;
        float airAfter;  // after one frame from an air time of 1 s
    };
    const Case cases[] = {
        {false, false, false, false, 0, 1.02f}, {true, false, false, false, 1, 0.0f},
        {false, false, false, true, 1, 0.0f},   {true, true, true, false, 3, 0.0f},
        {true, true, true, true, 4, 0.0f},
    };
    for (const Case& c : cases) {
        wheels(c.rl, c.fl, c.rr, c.fr);
        grip.airTime = 1.0f;
        grip.tiresOnGround = 9;
        level.frames(1);
        EXPECT_EQ(grip.tiresOnGround, c.onGround);
        EXPECT_NEAR(grip.airTime, c.airAfter, 1e-5f);
    }
}

TEST_F(GripTest, GripAndDownforceNearTheGroundExtraGravityAfterThreeTenthsOfASecond) {
    // A step of 0.02 s on 1000 kg: grip gives -140000 x vx x 0.02 N for 0.02 s, so the
    // sideways speed changes by -0.056 x vx; downforce 55000 x |vz| x 0.02 N gives -0.022 x |vz|
    // upwards; twice the weight gives -0.3924 m/s.
    struct Case {
        const char* what;
        int onGround;
        float air;
        engine::Vec3 velocity;
        engine::Vec3 change;
    };
    const Case cases[] = {
        {"at rest on the ground", 4, 0.0f, {0, 0, 0}, {0, 0, 0}},
        {"sliding on the ground", 2, 0.0f, {1, 0, 0}, {-0.056f, 0, 0}},
        {"driving on the ground", 4, 0.0f, {0, 0, 10}, {0, -0.22f, 0}},
        {"reversing on the ground", 4, 0.0f, {0, 0, -10}, {0, -0.22f, 0}},
        {"just airborne", 0, 0.29f, {1, 0, 10}, {-0.056f, -0.22f, 0}},
        {"airborne exactly 0.3 s", 0, 0.3f, {1, 0, 10}, {0, 0, 0}},
        {"airborne longer", 0, 0.31f, {1, 0, 10}, {0, -0.3924f, 0}},
    };
    wheels(false, false, false, false);  // the frame step must not change the count below
    for (const Case& c : cases) {
        body.setVelocity(c.velocity);
        body.setAngularVelocity({0, 0, 0});
        level.object("Truck").transform().setRotation(engine::identityQuat());
        grip.tiresOnGround = c.onGround;
        grip.airTime = c.air;
        level.frames(1);  // its physics step runs before its frame step
        const engine::Vec3 change = body.velocity() - c.velocity;
        EXPECT_NEAR(change.x, c.change.x, 1e-3f) << c.what;
        EXPECT_NEAR(change.y, c.change.y, 1e-3f) << c.what;
        EXPECT_NEAR(change.z, c.change.z, 1e-3f) << c.what;
    }
}

TEST_F(GripTest, TheGripFollowsTheTrucksOwnAxes) {
    // Turned 90 degrees: its right is world -Z, so a world -Z slide is a sideways one.
    level.object("Truck").transform().setEulerAngles({0, 90, 0});
    grip.tiresOnGround = 4;
    wheels(true, true, true, true);
    body.setVelocity({0, 0, -1});
    level.frames(1);
    EXPECT_NEAR(grip.xVel, 1.0f, 1e-3f);
    EXPECT_NEAR(body.velocity().z, -1.0f + 0.056f, 1e-3f);
}

TEST_F(GripTest, DownForceZonesSwitchItOnAndUpForceZonesOffKeepingItsState) {
    car.setEnabled(true);
    grip.setEnabled(false);
    level.frames(1);
    level.contact("Truck", "DownZone");
    EXPECT_TRUE(grip.enabled());
    grip.airTime = 0.7f;
    level.contact("Truck", "UpZone");
    EXPECT_FALSE(grip.enabled());
    level.frames(3);
    EXPECT_FLOAT_EQ(grip.airTime, 0.7f);
}

}  // namespace
