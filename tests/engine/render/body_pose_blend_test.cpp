/*
 * Steps a falling crate through the physics loop and checks where the blend draws it between its
 * last two captured poses. The fixture wraps the runtime's physics hook, so each step first moves
 * the bodies, then records the crate's position and captures the active scene. A test then sets a
 * fraction and applies the correction matrix to an object's present world position. The last test
 * checks the fraction itself, taken from the runtime's clock.
 */
#include "engine/render/body_pose_blend.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

Vec3 apply(const glm::mat4& m, Vec3 p) {
    return Vec3(m * Vec4(p, 1.0f));
}

class BodyPoseBlendTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.install(rt);
        // Taken after each step, as the player does.
        rt.hooks().physicsStep = [this, next = rt.hooks().physicsStep](float seconds) {
            // The wrapped hook has to run first: read before it, the position would be the one
            // from the previous step.
            next(seconds);
            positions.push_back(crate->transform().position());
            if (Scene* scene = rt.scenes().activeScene()) blend.capture(*scene, seconds);
        };
        crate = &rt.createObject("Crate");
        crate->transform().setPosition(Vec3(0, 10, 0));
        crate->addComponent<Rigidbody>();
        crate->addComponent<BoxCollider>();
        lamp = &rt.createObject("Lamp");
        lamp->transform().setParent(&crate->transform(), false);
        lamp->transform().setLocalPosition(Vec3(0, 1, 0));
        rt.createObject("Scenery").transform().setPosition(Vec3(5, 0, 5));
    }

    PhysicsWorld world;  // declared first: outlives the runtime's objects
    Runtime rt;
    BodyPoseBlend blend;
    GameObject* crate = nullptr;
    GameObject* lamp = nullptr;
    std::vector<Vec3> positions;
};

TEST_F(BodyPoseBlendTest, BodyAndChildrenAreDrawnBetweenTheLastTwoSteps) {
    for (int i = 0; i < 10; ++i) rt.step(0.02);
    ASSERT_GE(positions.size(), 2u);
    const Vec3 before = positions[positions.size() - 2], after = positions.back();
    ASSERT_GT(glm::length(after - before), 1e-3f) << "the crate should be falling";

    struct Case {
        float fraction;
        Vec3 drawn;
    };
    const Case cases[] = {
        {0.0f, before},
        {0.5f, (before + after) * 0.5f},
        {1.0f, after},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        blend.setFraction(c.fraction);
        // The matrix acts on the present world position, so at fraction 0 it moves the crate back
        // to `before` and at 1 it leaves it at `after`.
        const glm::mat4 shift = blend.correction(*crate);
        const Vec3 crateAt = apply(shift, crate->transform().position());
        EXPECT_NEAR(glm::length(crateAt - c.drawn), 0.0f, 1e-4f);
        // The lamp rides with the crate.
        const Vec3 lampAt = apply(blend.correction(*lamp), lamp->transform().position());
        EXPECT_NEAR(glm::length(lampAt - (c.drawn + Vec3(0, 1, 0))), 0.0f, 1e-3f);
    }
    // With no Rigidbody on it or above it, the scenery must not shift at all, hence the exact
    // comparison.
    const Vec3 still = apply(blend.correction(*rt.find("Scenery")), Vec3(5, 0, 5));
    EXPECT_EQ(still, Vec3(5, 0, 5));
}

TEST_F(BodyPoseBlendTest, ABodyPlacedByCodeIsDrawnWhereItWasPut) {
    for (int i = 0; i < 5; ++i) rt.step(0.02);
    blend.setFraction(0.0f);
    crate->transform().setPosition(Vec3(0, 30, 0));  // a reset, before the next step
    // Fraction 0 would normally pull the crate back to its older pose. After a move made outside a
    // step the correction must be exactly the identity.
    EXPECT_EQ(blend.correction(*crate), glm::mat4(1.0f));
    rt.step(0.02);  // the step takes the body there: no smear across the jump
    const Vec3 now = crate->transform().position();
    ASSERT_GT(now.y, 29.0f);
    // The fraction is still 0, so a plain blend would draw the crate near its old height of about
    // 10 instead of near 30.
    EXPECT_NEAR(apply(blend.correction(*crate), now).y, now.y, 1e-4f);
}

TEST_F(BodyPoseBlendTest, FractionIsTheFrameTimeNotYetStepped) {
    rt.time().setFixedDeltaTime(0.02f);
    rt.step(0.03);  // one step, half of the next one waiting
    // 0.03 less one step of 0.02 leaves 0.01, and 0.01 / 0.02 is 0.5.
    EXPECT_NEAR(BodyPoseBlend::fractionOf(rt.time()), 0.5f, 1e-4f);
    rt.step(0.01);  // the waiting half is stepped now
    EXPECT_NEAR(BodyPoseBlend::fractionOf(rt.time()), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
