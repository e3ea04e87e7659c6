// Scenes with trucks, triggers and terrain loaded one after the other, back and forth,
// as the menus and the levels do all the time. The physics world must come out of
// each change holding exactly the new scene's bodies and colliders, and go on
// simulating them (the sanitizer builds check that nothing freed is touched).

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/headless/engine_host.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "vehicle/vehicle_assets.h"
#include "vehicle/vehicle_components.h"

namespace {

constexpr double kFrame = 0.02;

/// Counts the bodies that enter its trigger.
class EntryCounter final : public engine::Behaviour {
    HR_COMPONENT(EntryCounter)
public:
    int entered = 0;
    void onTriggerEnter(engine::Collider&) override { ++entered; }
};

struct SceneChangeRig {
    VehicleAssets assets;
    engine::EngineHost host{hostOptions()};

    static engine::HostOptions hostOptions() {
        engine::HostOptions options;
        options.contentDir = std::string(HR_TEST_FIXTURES) + "/scene_changes";
        return options;
    }

    SceneChangeRig() {
        const bool ready = host.prepare(
            [this](engine::EngineHost& h) { setUpVehicles(h.runtime(), HR_CONTENT_DIR, assets); });
        EXPECT_TRUE(ready);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) host.runtime().step(kFrame);
    }
    engine::GameObject* find(const char* name) {
        engine::Scene* scene = host.runtime().scenes().activeScene();
        return scene ? scene->findByPath(name) : nullptr;
    }
};

TEST(SceneChangeTest, PhysicsScenesComeAndGoWithTheirBodiesTriggersAndTerrain) {
    struct Step {
        const char* scene;
        std::size_t bodies;      // trucks and crates
        std::size_t standalone;  // terrain, static ground and triggers
        const char* trigger;     // the trigger the truck starts in, or nullptr
    } steps[] = {
        {"Yard", 2, 2, "DeliveryZone"},
        {"Office", 0, 0, nullptr},
        {"Yard", 2, 2, "DeliveryZone"},
        {"Yard", 2, 2, "DeliveryZone"},  // the same scene again, as a restart does
        {"Quarry", 1, 3, nullptr},
        {"Yard", 2, 2, "DeliveryZone"},
        {"Quarry", 1, 3, nullptr},
        {"Office", 0, 0, nullptr},
    };
    SceneChangeRig rig;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.scene);
        ASSERT_TRUE(rig.host.runtime().scenes().loadSceneNow(s.scene));
        EntryCounter* counter = nullptr;
        if (s.trigger) counter = rig.find(s.trigger)->addComponent<EntryCounter>();
        rig.frames(25);
        EXPECT_EQ(rig.host.physics().bodyCount(), s.bodies);
        EXPECT_EQ(rig.host.physics().standaloneColliderCount(), s.standalone);
        if (counter) {
            EXPECT_EQ(counter->entered, 1) << "the truck stands in it";
        }
        if (engine::GameObject* truck = rig.find("Truck")) {
            // Standing on its wheels on the ground, not falling through a stale world.
            const float y = truck->transform().position().y;
            EXPECT_GT(y, 0.2f);
            EXPECT_LT(y, 1.2f);
            EXPECT_TRUE(truck->getComponent<engine::Rigidbody>()->simulated());
        }
    }
}

TEST(SceneChangeTest, ABodySwitchedOffAndOnAgainKeepsItsCollidersInTheWorld) {
    SceneChangeRig rig;
    ASSERT_TRUE(rig.host.runtime().scenes().loadSceneNow("Yard"));
    rig.frames(5);
    engine::GameObject& crate = *rig.find("Crate");
    for (int i = 0; i < 3; ++i) {
        crate.setActive(false);
        rig.frames(2);
        EXPECT_EQ(rig.host.physics().bodyCount(), 1u);
        crate.setActive(true);
        rig.frames(2);
        EXPECT_EQ(rig.host.physics().bodyCount(), 2u);
    }
    rig.frames(50);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "rests on the terrain";
}

}  // namespace
