// Static colliders and free triggers are placed once and then only when their
// object, or one above it, moves: every way of moving them must reach Bullet,
// bounding box included (ray casts cull by it).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/serialize/field_access.h"

namespace engine {
namespace {

constexpr Vec3 kMovedTo(5, 0.5f, 0);

struct Yard {
    PhysicsWorld world;  // declared first: outlives the runtime's objects
    Runtime rt;
    GameObject* stand = nullptr;
    GameObject* post = nullptr;

    explicit Yard(bool trigger) {
        world.install(rt);
        stand = &rt.createObject("Stand");
        post = &rt.createObject("Post", &stand->transform());
        post->transform().setLocalPosition(Vec3(0, 0.5f, 0));
        ColliderDef def;
        def.isTrigger = trigger;
        post->addComponent<BoxCollider>(def);
        steps(3);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) rt.step(0.02);
    }
    /// The collider a ray straight down at `x` meets first, or "" for none.
    std::string hitAt(float x) {
        RayQuery down;
        down.origin = Vec3(x, 10, 0);
        down.hitTriggers = true;
        RaycastHit hit;
        if (!world.raycast(down, hit) || !hit.collider) return "";
        return hit.collider->gameObject().name() + "@" + std::to_string(hit.point.y);
    }
};

TEST(StaticColliderTest, FollowsEveryWayItsObjectMoves) {
    const std::string top = "Post@" + std::to_string(1.0f);
    const struct Case {
        const char* how;
        std::function<void(Yard&)> move;
    } cases[] = {
        {"its own position", [](Yard& y) { y.post->transform().setPosition(kMovedTo); }},
        {"its parent's position",
         [](Yard& y) { y.stand->transform().setPosition(Vec3(kMovedTo.x, 0, 0)); }},
        {"its parent turned about the yard's centre",
         [](Yard& y) {
             y.stand->transform().rotateAround(Vec3(kMovedTo.x / 2, 0, 0), Vec3(0, 1, 0), 180);
         }},
        {"its local position written by name",
         [](Yard& y) {
             std::string error;
             ASSERT_TRUE(writeField(*y.post, "Transform.localPosition",
                                    nlohmann::json::array({kMovedTo.x, kMovedTo.y, kMovedTo.z}),
                                    error))
                 << error;
         }},
        {"a new parent",
         [](Yard& y) {
             GameObject& cart = y.rt.createObject("Cart");
             cart.transform().setPosition(Vec3(kMovedTo.x, 0, 0));
             y.post->transform().setParent(&cart.transform(), false);
         }},
    };
    for (const bool trigger : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(trigger ? "trigger, " : "static, ") + c.how);
            Yard yard(trigger);
            ASSERT_EQ(yard.hitAt(0), top);
            c.move(yard);
            yard.steps(1);
            EXPECT_EQ(yard.hitAt(kMovedTo.x), top);
            EXPECT_EQ(yard.hitAt(0), "");
            yard.steps(20);  // and it stays there once nothing moves
            EXPECT_EQ(yard.hitAt(kMovedTo.x), top);
        }
    }
}

TEST(StaticColliderTest, CollidersComeAndGoWhileABodyRestsOnTheOthers) {
    PhysicsWorld world;
    Runtime rt;
    world.install(rt);
    const auto slab = [&rt](const char* name, float x) -> GameObject& {
        GameObject& g = rt.createObject(name);
        g.transform().setPosition(Vec3(x, -0.5f, 0));
        g.addComponent<BoxCollider>(ColliderDef{}, BoxShapeDef{Vec3(4, 1, 4)});
        return g;
    };
    GameObject& west = slab("West", -8);
    GameObject& middle = slab("Middle", 0);
    slab("East", 8);
    GameObject& crate = rt.createObject("Crate");
    crate.transform().setPosition(Vec3(0, 2, 0));
    auto* rb = crate.addComponent<Rigidbody>();
    crate.addComponent<BoxCollider>();
    for (int i = 0; i < 100; ++i) rt.step(0.02);
    ASSERT_NEAR(crate.transform().position().y, 0.5f, 0.02f);

    // A slab that moved in the frame it goes away, and one removed from the middle of
    // Bullet's object list: the crate keeps resting on the one under it.
    west.transform().setPosition(Vec3(-20, -0.5f, 0));
    rt.destroy(west);
    for (int i = 0; i < 50; ++i) rt.step(0.02);
    EXPECT_EQ(world.standaloneColliderCount(), 2u);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);

    // Taken away from under it, the middle slab no longer holds the crate up.
    middle.transform().setPosition(Vec3(0, -0.5f, 30));
    for (int i = 0; i < 25; ++i) rt.step(0.02);
    EXPECT_LT(crate.transform().position().y, -0.5f);
}

}  // namespace
}  // namespace engine
