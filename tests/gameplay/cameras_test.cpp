// The orbit camera, the chase camera's search for the truck, and the driving gauges.

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "gameplay/cameras.h"
#include "gameplay/driving_gauges.h"
#include "tests/gameplay/level_rig.h"
#include "vehicle/car_controller.h"

namespace {

using gameplay::testing::LevelRig;

TEST(CamorbitTest, CirclesWhereItsTargetStoodAtTheStartAt18DegreesPerSecond) {
    LevelRig level;
    engine::Transform& cam = level.object("GarageCam").transform();
    const engine::Vec3 centre(0.0f);  // where the truck stood
    // Moved after the rig has started the scene: the camera must go on circling the old place,
    // which shows that the centre was stored and is not followed.
    level.object("Truck").transform().setPosition({50, 0, 50});
    const engine::Vec3 before = cam.position() - centre;
    level.gameSeconds(5.0);
    const engine::Vec3 after = cam.position() - centre;
    EXPECT_NEAR(glm::length(after), glm::length(before), 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-4f);
    // Heights are set to zero so that just the turn about the vertical axis is measured. The
    // expected 90 degrees is well inside the half turn a signed angle can express, so the result
    // cannot wrap.
    const float turned = engine::signedAngle(engine::Vec3(before.x, 0, before.z),
                                             engine::Vec3(after.x, 0, after.z), {0, 1, 0});
    EXPECT_NEAR(turned, 90.0f, 0.5f);  // 5 s at 18 degrees per second
    // Looking at the centre all the way round.
    EXPECT_GT(glm::dot(cam.forward(), glm::normalize(centre - cam.position())), 0.9999f);
}

TEST(SmoothFollow1Test, FindsTheTruckInTheFirstFrameOneIsShown) {
    LevelRig level;
    auto& chase = level.get<SmoothFollow1>("VHXCamera");
    // Hidden before the camera is enabled, so the first searches fail and have to be repeated in
    // later frames.
    level.object("Truck").setActive(false);
    chase.setEnabled(true);
    level.frames(3);
    EXPECT_FALSE(chase.target);
    level.object("Truck").setActive(true);
    level.frames(1);
    EXPECT_EQ(chase.target.get(), &level.object("Truck").transform());
}

TEST(DrivingGaugesTest, ShowSpeedGearAndBoostOfTheTruck) {
    struct Case {
        float kmh;
        bool neutral;
        int direction;
        int gear;
        float nos;
        const char* speed;
        const char* gearText;
        float fill;
    };
    // Speed loses its sign and is rounded, so -12.6 reads 13. Forward gears count from 0 and show
    // one more, so 2 reads "3"; direction -1 reads "R", and neutral reads "N" even with direction
    // 1. The boost bar is full at 200, so 100 fills half.
    const Case cases[] = {
        {42.4f, false, 1, 2, 200.0f, "42 km/h", "3", 1.0f},
        {-12.6f, false, -1, 0, 100.0f, "13 km/h", "R", 0.5f},
        {0.0f, true, 1, 0, 0.0f, "0 km/h", "N", 0.0f},
    };
    LevelRig level;
    auto& truck = level.get<VHX_CarControllerV3>("Truck");
    truck.useNOS = true;
    for (const Case& c : cases) {
        truck.speed = c.kmh;
        truck.NGear = c.neutral;
        truck.direction = c.direction;
        truck.currentGear = c.gear;
        truck.NoS = c.nos;
        level.frames(1);
        EXPECT_EQ(level.get<engine::Text>("Canvas/Gauges/Speed").text, c.speed);
        EXPECT_EQ(level.get<engine::Text>("Canvas/Gauges/Gear").text, c.gearText);
        EXPECT_FLOAT_EQ(level.get<engine::Image>("Canvas/Gauges/Boost").fillAmount(), c.fill);
    }
    // Without the boost system the gauge is hidden, not just drawn empty.
    truck.useNOS = false;
    level.frames(1);
    EXPECT_FALSE(level.shown("Canvas/Gauges/Boost"));
}

}  // namespace
