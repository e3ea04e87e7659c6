/*
 * Drives the sandbox truck over level roads in a headless engine and checks that the autopilot
 * brings it to the end point, then checks a route follower's planned speeds and offsets on a small
 * level written as JSON. Each rig prepares the host and loads the sandbox scene before it adds the
 * road, moves the truck and creates the pilot. The driving tests step that runtime until the pilot
 * reports arrival; the planning test needs no engine.
 */
#include "levels/autopilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/headless/engine_host.h"
#include "engine/physics/rigidbody.h"
#include "levels/level_components.h"
#include "levels/level_library.h"
#include "levels/level_road.h"
#include "levels/route_follower.h"
#include "vehicle/car_controller.h"
#include "vehicle/vehicle_assets.h"
#include "vehicle/vehicle_components.h"

namespace levels {
namespace {

/// The sandbox truck on a level's road: the road is built far from the sandbox's own
/// ground, and the truck moved to the garage where every level starts.
struct AutopilotRig {
    // Declared before the host because members are destroyed in reverse order: the host goes
    // first, while the assets and library handed to its set-up still exist.
    VehicleAssets assets;
    LevelLibrary library;
    engine::EngineHost host{[] {
        engine::HostOptions options;
        options.contentDir = engine::defaultContentDir();
        return options;
    }()};
    VHX_CarControllerV3* truck = nullptr;
    Autopilot* pilot = nullptr;

    explicit AutopilotRig(int level) {
        EXPECT_TRUE(host.prepare([this](engine::EngineHost& h) {
            setUpVehicles(h.runtime(), h.options().contentDir, assets);
            setUpLevels(h.runtime(), h.options().contentDir, library);
        }));
        EXPECT_TRUE(host.loadStartScene("sandbox"));
        engine::Runtime& runtime = host.runtime();
        runtime.createObject("Level").addComponent<LevelRoad>()->level = level;
        truck = runtime.findObjectOfType<VHX_CarControllerV3>();
        // The level must be one the library holds, as the pointer is dereferenced at once.
        const LevelFile& file = *library.level(level);
        engine::Transform& body = truck->gameObject().transform();
        body.setPosition(file.start.position + engine::Vec3(0, 0.7f, 0));
        body.setLocalEulerAngles({0, file.start.headingDegrees, 0});
        pilot = runtime.createObject("Pilot").addComponent<Autopilot>();
        pilot->level = level;
    }

    /// Runs until the autopilot stops the truck on the end point, or `seconds` pass.
    void drive(double seconds) {
        // Time here is simulated: 120 s is about 6000 steps of 0.02 s, cut short on arrival.
        for (double t = 0; t < seconds && !pilot->arrived; t += 0.02) host.runtime().step(0.02);
        for (int i = 0; i < 100; ++i) host.runtime().step(0.02);  // let it come to rest
    }
};

TEST(AutopilotTest, DrivesTheSandboxTruckToTheEndOfAGentleLevelPastItsSpikes) {
    AutopilotRig rig(3);
    rig.drive(120.0);
    ASSERT_TRUE(rig.pilot->arrived)
        << "progress " << rig.pilot->progressMetres << " of " << rig.pilot->routeMetres;
    const engine::Vec3 end = rig.library.level(3)->end.position;
    const engine::Vec3 at = rig.truck->gameObject().transform().position();
    // Only the distance over the ground counts here; the every-level test measures height as well.
    EXPECT_LT(std::hypot(at.x - end.x, at.z - end.z), 4.0f);
    EXPECT_GT(rig.pilot->topSpeedKmh, 30.0f);
    EXPECT_EQ(rig.pilot->hazardsPassed, 1);
}

TEST(AutopilotTest, DrivesEveryLevelFromTheGarageToItsEndPoint) {
    // Jumps, helices, planks and hazards: the road of every level can be driven.
    for (int level = 0; level < LevelLibrary::kLevelCount; ++level) {
        // A new rig for each level, so no road or truck state carries over from the one before.
        AutopilotRig rig(level);
        rig.drive(400.0);
        const engine::Vec3 at = rig.truck->gameObject().transform().position();
        const engine::Vec3 end = rig.library.level(level)->end.position;
        EXPECT_TRUE(rig.pilot->arrived)
            << "level " << level << " stopped at " << rig.pilot->progressMetres << " m";
        EXPECT_LT(glm::length(at - end), 3.0f) << "level " << level;
    }
}

TEST(RouteFollowerTest, PlansSlowerForBendsAndPlanksFastEnoughForJumpsAndAsideOfHazards) {
    std::string error;
    // Distances run through the gap too: bend 200 to 260, ramp 360 to 372, gap to 384, straight to
    // 444, plank to 484, end at 584. The end point need not meet the pieces, since parsing does
    // not compare them; checkLevel does.
    const auto level =
        parseLevelFile(R"({"level": 2, "start": {"position": [0, 0, 0], "heading": 0},
        "end": {"position": [0, 0, 0], "heading": 0},
        "pieces": [{"straight": 200}, {"curve": 60, "turn": 90}, {"straight": 100},
                   {"ramp": 12, "rise": 2}, {"gap": 12, "rise": -1}, {"straight": 60},
                   {"plank": 40, "width": 3.5}, {"straight": 100}],
        "items": [{"kind": "spikes", "at": 100, "offset": 2.5}]})",
                       "t", error);
    ASSERT_TRUE(level) << error;
    const RouteFollower follower(*level);
    const float open = follower.plannedSpeed(50);
    // Half way round the bend: 60 m through a quarter turn gives 60 / (pi / 2) = 38.2 m.
    EXPECT_LT(follower.plannedSpeed(230), 0.8f * open) << "a bend of 38 m radius";
    EXPECT_GT(follower.plannedSpeed(370), 12.0f) << "the ramp's take-off";
    EXPECT_LE(follower.plannedSpeed(460), 11.0f) << "the plank";
    EXPECT_EQ(follower.plannedSpeed(follower.routeLength()), 0.0f) << "stopping at the end";
    EXPECT_LT(follower.plannedOffset(100), -0.4f) << "left of spikes lying right";
    // 80 m before the spikes the plan still keeps exactly to the centre line.
    EXPECT_EQ(follower.plannedOffset(20), 0.0f);
}

}  // namespace
}  // namespace levels
