#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/terrain_collider.h"

namespace engine {
namespace {

/// Writes "<object>:enter:<other collider's object>" for every trigger call it hears.
class TriggerProbe : public Behaviour {
    HR_COMPONENT(TriggerProbe)
public:
    std::vector<std::string>* journal = nullptr;
    void onTriggerEnter(Collider& other) override { note("enter", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }

private:
    void note(const char* what, Collider& other) {
        journal->push_back(gameObject().name() + ":" + what + ":" + other.gameObject().name());
    }
};

class PhysicsWorldTest : public ::testing::Test {
protected:
    void SetUp() override { world.install(rt); }

    GameObject& ground(Vec3 size = Vec3(40, 1, 40)) {
        GameObject& g = rt.createObject("Ground");
        g.transform().setPosition(Vec3(0, -0.5f, 0));  // top face at y = 0
        g.addComponent<BoxCollider>(ColliderDef{}, BoxShapeDef{size});
        return g;
    }
    Rigidbody& box(const std::string& name, Vec3 at, float mass = 2.0f) {
        GameObject& o = rt.createObject(name);
        o.transform().setPosition(at);
        RigidbodyDef def;
        def.mass = mass;
        auto* rb = o.addComponent<Rigidbody>(def);
        o.addComponent<BoxCollider>();
        return *rb;
    }
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / 0.02f + 0.5f); i < n; ++i) rt.step(0.02);
    }

    PhysicsWorld world;  // declared first: outlives the runtime's objects
    Runtime rt;
};

TEST_F(PhysicsWorldTest, BodyFallsOntoStaticGroundAndRestsThere) {
    ground();
    Rigidbody& rb = box("Crate", Vec3(0, 3, 0));
    run(3.0f);
    EXPECT_EQ(world.bodyCount(), 1u);
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(rb.velocity()), 0.05f);
}

// Hiding a body takes it and its colliders out of the world, whenever it happens
// between steps; shown again it carries on. (Under AddressSanitizer a body left
// behind in the world shows as a use after free in the next step.)
TEST_F(PhysicsWorldTest, HiddenBodyLeavesTheWorldAndComesBackWhenShown) {
    ground();
    Rigidbody& rb = box("Crate", Vec3(0, 3, 0));
    run(0.2f);
    rb.gameObject().setActive(false);
    EXPECT_EQ(world.bodyCount(), 0u);
    run(0.5f);
    const float heldAt = rb.transform().position().y;
    rb.gameObject().setActive(true);
    EXPECT_EQ(world.bodyCount(), 1u);
    run(3.0f);
    EXPECT_GT(heldAt, 2.0f);
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsWorldTest, ForceModesChangeVelocityAsDocumented) {
    // A 2 kg body in free space, pushed with 10 units once, over one 0.02 s step.
    struct Case {
        ForceMode mode;
        float expectedSpeed;
    } cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},  // N over the step
        {ForceMode::Acceleration, 10.0f * 0.02f},  // m/s² over the step
        {ForceMode::Impulse, 10.0f / 2.0f},        // N·s at once
        {ForceMode::VelocityChange, 10.0f},        // m/s at once
    };
    world.setGravity(Vec3(0.0f));
    Rigidbody& rb = box("Body", Vec3(0, 0, 0));
    rt.step(0.02);  // wakes the body
    for (const Case& c : cases) {
        rb.setVelocity(Vec3(0.0f));
        rb.addForce(Vec3(10, 0, 0), c.mode);
        rt.step(0.02);
        EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST_F(PhysicsWorldTest, ForceAtAnOffsetTurnsTheBodyButAtTheCentreOfMassItDoesNot) {
    world.setGravity(Vec3(0.0f));
    Rigidbody& offCentre = box("A", Vec3(0, 0, 0));
    Rigidbody& atCom = box("B", Vec3(10, 0, 0));
    atCom.setCenterOfMass(Vec3(0, 0, 0.4f));
    rt.step(0.02);
    const Vec3 placed = atCom.transform().position();
    offCentre.addForceAtPosition(Vec3(100, 0, 0),
                                 offCentre.transform().position() + Vec3(0, 0, 0.4f));
    atCom.addForceAtPosition(Vec3(100, 0, 0), atCom.worldCenterOfMass());
    rt.step(0.02);
    EXPECT_GT(glm::length(offCentre.angularVelocity()), 0.1f);
    EXPECT_LT(glm::length(atCom.angularVelocity()), 1e-5f);
    // Moving the centre of mass does not move the object.
    EXPECT_NEAR(atCom.transform().position().z, placed.z, 1e-5f);
}

TEST_F(PhysicsWorldTest, KinematicBodyStopsAtOnceIgnoresForcesAndFollowsItsTransform) {
    world.setGravity(Vec3(0.0f));
    Rigidbody& rb = box("Truck", Vec3(0, 0, 0));
    rt.step(0.02);
    rb.setVelocity(Vec3(5, 0, 0));
    rt.step(0.02);
    rb.setKinematic(true);
    EXPECT_EQ(rb.velocity(), Vec3(0.0f));
    const Vec3 held = rb.transform().position();
    rb.addForce(Vec3(1000, 0, 0), ForceMode::Impulse);
    run(0.2f);
    EXPECT_EQ(rb.transform().position(), held);
    rb.transform().setPosition(Vec3(3, 0, 0));
    rt.step(0.02);
    EXPECT_EQ(rb.transform().position(), Vec3(3, 0, 0));
}

TEST_F(PhysicsWorldTest, MovingTheTransformTeleportsTheBody) {
    ground();
    Rigidbody& rb = box("Crate", Vec3(0, 0.5f, 0));
    run(0.5f);
    rb.transform().setPosition(Vec3(5, 3, 0));  // a reset lifts the truck
    rt.step(0.02);
    EXPECT_NEAR(rb.transform().position().x, 5.0f, 1e-4f);
    EXPECT_GT(rb.transform().position().y, 2.9f);
}

TEST_F(PhysicsWorldTest, TriggerReportsEachColliderPairOnceToEveryObjectInvolved) {
    std::vector<std::string> journal;
    GameObject& zone = rt.createObject("Zone");
    zone.transform().setPosition(Vec3(0, 0, 0));
    ColliderDef trigger;
    trigger.isTrigger = true;
    zone.addComponent<BoxCollider>(trigger, BoxShapeDef{Vec3(4, 1, 4)});
    zone.addComponent<TriggerProbe>()->journal = &journal;

    // A body with two colliders: its own and one on a child object.
    world.setGravity(Vec3(0, -9.81f, 0));
    Rigidbody& truck = box("Truck", Vec3(0, 3, 0));
    truck.gameObject().addComponent<TriggerProbe>()->journal = &journal;
    GameObject& cab = rt.createObject("Cab", &truck.transform());
    cab.transform().setLocalPosition(Vec3(0, 1, 0));
    cab.addComponent<BoxCollider>();
    cab.addComponent<TriggerProbe>()->journal = &journal;

    run(2.0f);  // falls through the zone and out below it
    auto count = [&](const std::string& entry) {
        return std::count(journal.begin(), journal.end(), entry);
    };
    // Truck's own collider: zone and truck hear it. Cab's: zone, cab and the body's object.
    EXPECT_EQ(count("Zone:enter:Truck"), 1);
    EXPECT_EQ(count("Zone:enter:Cab"), 1);
    EXPECT_EQ(count("Truck:enter:Zone"), 2);
    EXPECT_EQ(count("Cab:enter:Zone"), 1);
    EXPECT_EQ(count("Zone:exit:Truck"), 1);
    EXPECT_EQ(count("Zone:exit:Cab"), 1);
    EXPECT_EQ(count("Truck:exit:Zone"), 2);
    EXPECT_EQ(journal.size(), 10u);
}

TEST_F(PhysicsWorldTest, RaycastFindsTheNearestColliderPassingIgnoredBodiesAndTriggers) {
    ground();
    Rigidbody& rb = box("Crate", Vec3(0, 5, 0));
    rb.setUseGravity(false);
    GameObject& lid = rt.createObject("Lid", &rb.transform());
    lid.transform().setLocalPosition(Vec3(0, 1, 0));
    lid.addComponent<BoxCollider>();
    GameObject& mist = rt.createObject("Mist");
    mist.transform().setPosition(Vec3(0, 8, 0));
    ColliderDef trigger;
    trigger.isTrigger = true;
    mist.addComponent<SphereCollider>(trigger);
    rt.step(0.02);

    RayQuery down;
    down.origin = Vec3(0, 10, 0);
    RaycastHit hit;
    ASSERT_TRUE(world.raycast(down, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Lid");  // the body's child collider
    EXPECT_EQ(hit.rigidbody, &rb);
    EXPECT_NEAR(hit.point.y, 6.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);

    down.hitTriggers = true;
    ASSERT_TRUE(world.raycast(down, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Mist");

    down.hitTriggers = false;
    down.ignoreBody = &rb;
    ASSERT_TRUE(world.raycast(down, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);

    down.maxDistance = 5.0f;
    EXPECT_FALSE(world.raycast(down, hit));
}

TEST_F(PhysicsWorldTest, TerrainGivesHeightsAndSplatLayers) {
    // 10 x 10 m, heights rising along X from 0 to 2 m; two layers, left half then right half.
    TerrainDef t;
    t.size = Vec3(10, 2, 10);
    t.heightmapResolution = 2;
    t.heights = {0, 1, 0, 1};
    t.alphamapWidth = 2;
    t.alphamapHeight = 1;
    t.alphamapLayers = 2;
    t.alphamaps = {1, 0, 0, 1};
    GameObject& o = rt.createObject("Terrain");
    auto* terrain = o.addComponent<TerrainCollider>(ColliderDef{}, t);
    rt.step(0.02);

    RayQuery down;
    down.origin = Vec3(5, 10, 5);
    RaycastHit hit;
    ASSERT_TRUE(world.raycast(down, hit));
    EXPECT_EQ(hit.collider, terrain);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);

    int x = -1, z = -1;
    ASSERT_TRUE(terrain->splatCell(Vec3(8, 0, 3), x, z));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(terrain->splatWeight(x, z, 1), 1.0f);
    EXPECT_EQ(terrain->splatWeight(x, z, 0), 0.0f);
    EXPECT_EQ(terrain->splatWeight(5, 5, 0), 0.0f);  // outside the map
}

TEST_F(PhysicsWorldTest, ShapesFromBadDataStayOutOfTheWorld) {
    TerrainDef t;
    t.heightmapResolution = 3;
    t.heights = {0, 1};  // needs 9 values
    rt.createObject("BadTerrain").addComponent<TerrainCollider>(ColliderDef{}, t);
    GameObject& g = rt.createObject("Ground");
    g.addComponent<BoxCollider>(ColliderDef{}, BoxShapeDef{Vec3(-1, 0, 1e30f)});  // clamped
    rt.step(0.02);
    EXPECT_EQ(world.standaloneColliderCount(), 1u);
}

}  // namespace
}  // namespace engine
