// The recover key puts the sandbox truck back on the road where it last stood on
// all four wheels the right way up, at rest, however it left the road.

#include "vehicle/truck_recovery.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/headless/engine_host.h"
#include "engine/headless/script_runner.h"
#include "engine/physics/rigidbody.h"
#include "vehicle/car_controller.h"
#include "vehicle/vehicle_assets.h"
#include "vehicle/vehicle_components.h"

namespace {

// Drives the real truck in the sandbox scene, keeps the pose it remembered, then spoils its
// position twice and expects the recover key to undo both. The cases share one truck, so the
// second starts from where the first recovery left it.
TEST(TruckRecoveryTest, TheRecoverKeyPutsTheTruckBackWhereItLastStoodUpright) {
    engine::Log::setEcho(false);
    VehicleAssets assets;
    engine::HostOptions options;
    options.contentDir = HR_CONTENT_DIR;
    engine::EngineHost host(options);
    ASSERT_TRUE(host.prepare([&assets](engine::EngineHost& h) {
        setUpVehicles(h.runtime(), h.options().contentDir, assets);
    }));
    ASSERT_TRUE(host.loadStartScene("sandbox"));
    std::ostringstream out;
    engine::ScriptRunner runner(host.runtime(), host.store(), out, 0.02);
    // An ASSERT inside a lambda returns from the lambda alone, so a failed script marks the test
    // as failed but the lines after the call still run.
    auto run = [&](const std::string& script) {
        ASSERT_EQ(runner.run(script, "recovery"), engine::ScriptRunner::Passed) << out.str();
    };
    run("wait 1\naxis Vertical 1\nwait 2\naxis Vertical 0");
    engine::GameObject* truck = host.runtime().find("Truck");
    ASSERT_TRUE(truck);
    const auto* recovery = truck->getComponent<TruckRecovery>();
    ASSERT_TRUE(recovery && recovery->hasSafePose());
    // Taken by value before the cases run: recovery keeps pointing at the live component, whose
    // remembered pose may change, while this stays the point of comparison.
    const engine::Vec3 onRoad = recovery->safePosition();
    EXPECT_GT(onRoad.z, 3.0f) << "the remembered point moves with the truck";

    struct Case {
        const char* what;
        engine::Vec3 at;
        float rollDegrees;
    };
    const Case cases[] = {
        {"off the edge of the world, falling", {300, -40, onRoad.z}, 0.0f},
        {"on its roof beside the road", {onRoad.x + 4, 2, onRoad.z}, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        truck->transform().setPosition(c.at);
        // A turn about z is a roll, so 180 degrees puts the wheels in the air without changing the
        // heading.
        truck->transform().setRotation(engine::angleAxis(c.rollDegrees, engine::Vec3(0, 0, 1)));
        run("wait 1");
        EXPECT_NEAR(recovery->safePosition().z, onRoad.z, 3.0f) << "nothing new was remembered";
        // The key is down for a single frame, then 1.5 s pass so the truck can settle before it is
        // measured.
        run("key R down\nframes 1\nkey R up\nwait 1.5");
        const engine::Vec3 at = truck->transform().position();
        EXPECT_NEAR(at.x, onRoad.x, 1.0f);
        EXPECT_NEAR(at.z, onRoad.z, 3.0f);
        EXPECT_NEAR(at.y, onRoad.y, 0.3f) << "standing on the road again";
        // An up.y of 0.98 allows a tilt of about 11 degrees.
        EXPECT_GT(truck->transform().up().y, 0.98f);
        EXPECT_LT(glm::length(truck->getComponent<engine::Rigidbody>()->velocity()), 1.0f);
    }
    engine::Log::setEcho(true);
}

}  // namespace
