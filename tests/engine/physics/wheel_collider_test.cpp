#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel/friction_curve.h"
#include "engine/physics/wheel/tyre_model.h"
#include "engine/physics/wheel/wheel_collider.h"

namespace engine {
namespace {

/// An endless plane through `point` with normal `normal`: ground of any slope for a wheel.
class PlaneGround final : public GroundQuery {
public:
    PlaneGround(Vec3 point, Vec3 normal) : point_(point), normal_(glm::normalize(normal)) {}
    bool castGround(Vec3 origin, Vec3 direction, float length, const Rigidbody*,
                    GroundContact& out) const override {
        const float facing = glm::dot(direction, normal_);
        if (facing >= 0.0f) return false;
        const float d = glm::dot(point_ - origin, normal_) / facing;
        if (d < 0.0f || d > length) return false;
        out.point = origin + direction * d;
        out.normal = normal_;
        out.distance = d;
        out.collider = nullptr;
        return true;
    }

private:
    Vec3 point_;
    Vec3 normal_;
};

TEST(FrictionCurveTest, RisesToTheExtremumEasesToTheAsymptoteAndScalesWithStiffness) {
    const WheelFrictionCurve c{0.2f, 1.0f, 0.8f, 0.5f, 1.0f};
    struct Case {
        float slip;
        float grip;
    } cases[] = {
        {0.0f, 0.0f},  {0.2f, 1.0f}, {-0.2f, 1.0f},  // symmetric in the slip's sign
        {0.5f, 0.75f}, {0.8f, 0.5f}, {3.0f, 0.5f},   // halfway eases halfway, then holds
    };
    for (const Case& k : cases) EXPECT_NEAR(c.evaluate(k.slip), k.grip, 1e-5f) << k.slip;
    EXPECT_GT(c.evaluate(0.1f), 0.5f);  // steep at first
    WheelFrictionCurve ice = c;
    ice.stiffness = 0.1f;
    EXPECT_NEAR(ice.evaluate(0.2f), 0.1f, 1e-6f);
    EXPECT_NEAR(ice.peak(), 0.1f, 1e-6f);
    EXPECT_EQ(WheelFrictionCurve({0, 1, 0, 1, 1}).evaluate(NAN), 0.0f);
}

TyreInput rolling(float speed) {
    TyreInput in;
    in.radius = 0.5f;
    in.inertia = 2.5f;
    in.spin = speed / in.radius;
    in.forwardSpeed = speed;
    in.load = 4000.0f;
    in.forwardMass = 4000.0f / 9.81f;
    in.sidewaysMass = 4000.0f / 9.81f;
    in.forward = {0.2f, 1.0f, 0.8f, 0.75f, 1.0f};
    in.sideways = {0.25f, 1.0f, 0.5f, 0.75f, 1.0f};
    return in;
}

TEST(TyreModelTest, SlipSignsFollowTheDocumentedConventions) {
    struct Case {
        const char* what;
        float motor, brake, sideways;
        float forwardSlipSign, forwardForceSign, sidewaysSlipSign, sidewaysForceSign;
    } cases[] = {
        {"drive", 3000, 0, 0, +1, +1, 0, 0},
        {"brake", 0, 3000, 0, -1, -1, 0, 0},
        {"slide right", 0, 0, 2.0f, 0, 0, +1, -1},  // the ground pushes back to the left
        {"slide left", 0, 0, -2.0f, 0, 0, -1, +1},
    };
    for (const Case& c : cases) {
        TyreInput in = rolling(20.0f);
        in.motorTorque = c.motor;
        in.brakeTorque = c.brake;
        in.sidewaysSpeed = c.sideways;
        TyreAnchor anchor;
        const TyreOutput out = solveTyre(in, TyreModelDef{}, anchor);
        // Below these a value counts as none: rolling drag and the solver's last digits.
        auto sign = [](float v, float none) {
            return std::abs(v) < none ? 0.0f : (v > 0 ? 1.0f : -1.0f);
        };
        EXPECT_EQ(sign(out.forwardSlip, 0.01f), c.forwardSlipSign) << c.what;
        EXPECT_EQ(sign(out.forwardForce, 50.0f), c.forwardForceSign) << c.what;
        EXPECT_EQ(sign(out.sidewaysSlip, 0.01f), c.sidewaysSlipSign) << c.what;
        EXPECT_EQ(sign(out.sidewaysForce, 50.0f), c.sidewaysForceSign) << c.what;
    }
}

TEST(TyreModelTest, BrakeStrongerThanGripLocksTheWheelWithoutReversingIt) {
    TyreInput in = rolling(20.0f);
    in.brakeTorque = 20000.0f;
    TyreAnchor anchor;
    for (int i = 0; i < 10; ++i) {
        const TyreOutput out = solveTyre(in, TyreModelDef{}, anchor);
        in.spin = out.spin;
        EXPECT_GE(in.spin, 0.0f);
        if (i > 2) {
            EXPECT_EQ(out.spin, 0.0f);
            EXPECT_NEAR(out.forwardSlip, -1.0f, 1e-3f);
            // A locked tyre slides at its asymptote grip.
            EXPECT_NEAR(out.forwardForce, -0.75f * in.load, 0.02f * in.load);
        }
    }
}

// Rolling steadily with a slide, the tread settles to the force its curve gives at the
// slide's slip, at any step length; standing, it holds a slow push with little motion.
TEST(TyreModelTest, SteadyRollingForceIsTheCurvesAtEveryStepAndStandingItHolds) {
    struct Case {
        float dt;
        float speed;
    } cases[] = {{0.005f, 20.0f}, {0.02f, 20.0f}, {0.04f, 20.0f}, {0.02f, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        TyreInput in = rolling(c.speed);
        in.dt = c.dt;
        in.sidewaysMass = 1e7f;  // the slide stays as it is: a truck far heavier than its push
        in.sidewaysSpeed = 0.1f * c.speed;
        TyreAnchor anchor;
        TyreOutput out;
        for (float t = 0.0f; t < 2.0f; t += c.dt) out = solveTyre(in, TyreModelDef{}, anchor);
        const float expected = in.sideways.evaluate(0.1f) * in.load;
        EXPECT_NEAR(-out.sidewaysForce, expected, 0.02f * expected);
    }
    // Standing on its patch: pushed by a tenth of the load's worth, it moves by millimetres.
    TyreInput in = rolling(0.0f);
    TyreAnchor anchor;
    float moved = 0.0f;
    for (int i = 0; i < 100; ++i) {
        in.sidewaysSpeed += 0.1f * 9.81f * in.dt;  // a push of 0.1 g
        const TyreOutput out = solveTyre(in, TyreModelDef{}, anchor);
        in.sidewaysSpeed += in.dt * out.sidewaysForce / in.sidewaysMass;
        moved += in.sidewaysSpeed * in.dt;
    }
    EXPECT_LT(std::abs(moved), 0.01f);
}

TEST(TyreModelTest, EveryOutputIsFiniteForHostileInputs) {
    const float hostile[] = {0.0f, -1.0f, 1e30f, NAN, INFINITY};
    for (float v : hostile) {
        TyreInput in = rolling(10.0f);
        in.motorTorque = v;
        in.load = v;
        in.forwardMass = v;
        in.sidewaysSpeed = v;
        TyreAnchor anchor;
        const TyreOutput out = solveTyre(in, TyreModelDef{}, anchor);
        EXPECT_TRUE(std::isfinite(out.forwardForce) && std::isfinite(out.sidewaysForce) &&
                    std::isfinite(out.spin) && std::isfinite(out.forwardSlip) &&
                    std::isfinite(out.sidewaysSlip))
            << v;
    }
}

/// A 1200 kg box on four wheels, over a ground the test chooses.
struct WheelRig {
    void build(const GroundQuery& ground, Quat tilt = identityQuat()) {
        world.install(rt);
        GameObject& car = rt.createObject("Car");
        car.transform().setPosition(tilt * Vec3(0, 1.0f, 0));
        car.transform().setRotation(tilt);
        RigidbodyDef def;
        def.mass = 1200.0f;
        def.centerOfMass = Vec3(0, -0.2f, 0.3f);  // a heavier front
        body = car.addComponent<Rigidbody>(def);
        car.addComponent<BoxCollider>(ColliderDef{}, BoxShapeDef{Vec3(1.8f, 0.6f, 4.0f)});
        const Vec3 corners[] = {
            {-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
        for (const Vec3& at : corners) {
            GameObject& w = rt.createObject("Wheel", &car.transform());
            w.transform().setLocalPosition(at);
            WheelColliderDef wd;
            wd.radius = 0.4f;
            wd.suspensionDistance = 0.3f;
            wd.suspensionSpring = {40000.0f, 4000.0f, 0.5f};
            auto* wheel = w.addComponent<WheelCollider>(wd);
            wheel->setGround(&ground);
            wheels.push_back(wheel);
        }
    }
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / 0.02f + 0.5f); i < n; ++i) rt.step(0.02);
    }

    PhysicsWorld world;
    Runtime rt;
    Rigidbody* body = nullptr;
    std::vector<WheelCollider*> wheels;
};

class WheelRigTest : public ::testing::Test, protected WheelRig {};

TEST_F(WheelRigTest, ParkedCarRestsAtTheTargetPositionWithoutBouncing) {
    const PlaneGround flat(Vec3(0.0f), Vec3(0, 1, 0));
    build(flat);
    run(3.0f);
    // The sprung masses carry the whole car, more of it at the heavier front.
    float total = 0.0f;
    for (WheelCollider* w : wheels) total += w->sprungMass();
    EXPECT_NEAR(total, 1200.0f, 1.0f);
    EXPECT_GT(wheels[0]->sprungMass(), wheels[2]->sprungMass());
    // Each wheel sits at half travel: its centre 0.15 m below the top of the travel.
    for (WheelCollider* w : wheels) {
        Vec3 p;
        Quat r;
        w->getWorldPose(p, r);
        EXPECT_NEAR(w->transform().position().y - p.y, 0.15f, 0.01f);
        EXPECT_TRUE(w->isGrounded());
    }
    for (WheelCollider* w : wheels) w->setBrakeTorque(2000.0f);  // parked: brakes on
    const Vec3 settled = body->transform().position();
    float worst = 0.0f;
    for (int i = 0; i < 500; ++i) {
        rt.step(0.02);
        worst = std::max(worst, std::abs(body->transform().position().y - settled.y));
    }
    EXPECT_LT(worst, 2e-3f);
}

// A held truck must stay put to the millimetre: on a slope with the brakes on, and
// parked on the flat with them off (the wheels' pushes must not add up to a roll).
TEST_F(WheelRigTest, CarAtRestStaysPut) {
    struct Case {
        const char* what;
        float slopeDegrees;
        float brake;
        float seconds;
        float allowed;  // m
    } cases[] = {
        {"braked on 10 degrees", 10.0f, 3000.0f, 60.0f, 0.05f},
        {"unbraked on the flat", 0.0f, 0.0f, 10.0f, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WheelRig rig;
        const Quat tilt = angleAxis(c.slopeDegrees, Vec3(1, 0, 0));  // nose down the slope
        const PlaneGround ground(Vec3(0.0f), tilt * Vec3(0, 1, 0));
        rig.build(ground, tilt);
        for (WheelCollider* w : rig.wheels) w->setBrakeTorque(c.brake);
        rig.run(2.0f);
        const Vec3 start = rig.body->transform().position();
        float jitter = 0.0f;
        for (int i = 0, n = static_cast<int>(c.seconds / 0.02f); i < n; ++i) {
            rig.rt.step(0.02);
            jitter = std::max(jitter, glm::length(rig.body->velocity()));
            ASSERT_TRUE(std::isfinite(rig.body->transform().position().x));
        }
        EXPECT_LT(glm::length(rig.body->transform().position() - start), c.allowed);
        EXPECT_LT(jitter, 0.05f);  // m/s: no shaking in place either
    }
}

// With full steering geometry the steered tyres' axles meet the rear axle's line at one
// turn centre, whichever way they steer; without it both point where they are told.
TEST_F(WheelRigTest, SteeringGeometryTurnsEveryAxleThroughOneCentre) {
    const PlaneGround flat(Vec3(0.0f), Vec3(0, 1, 0));
    build(flat);
    for (float steer : {30.0f, -30.0f, 5.0f}) {
        SCOPED_TRACE(steer);
        for (int i = 0; i < 2; ++i) {
            wheels[i]->def().ackermann = 1.0f;
            wheels[i]->setSteerAngle(steer);
        }
        rt.step(0.02);
        // Front wheels stand 2.6 m ahead of the rear axle at x = -0.8 and 0.8.
        auto centre = [](float x, float tyreDegrees) {
            return x + 2.6f / std::tan(tyreDegrees * kDegToRad);
        };
        const float left = wheels[0]->tyreSteerAngle();
        const float right = wheels[1]->tyreSteerAngle();
        EXPECT_NEAR(centre(-0.8f, left), centre(0.8f, right), 1e-3f);
        // The inner wheel turns more; the commanded angle lies between the two.
        EXPECT_GT(std::abs(steer > 0 ? right : left), std::abs(steer));
        EXPECT_LT(std::abs(steer > 0 ? left : right), std::abs(steer));
        EXPECT_EQ(wheels[0]->steerAngle(), steer);
    }
    for (int i = 0; i < 2; ++i) wheels[i]->def().ackermann = 0.0f;
    rt.step(0.02);
    EXPECT_EQ(wheels[0]->tyreSteerAngle(), 5.0f);
    EXPECT_EQ(wheels[2]->tyreSteerAngle(), 0.0f);
}

TEST_F(WheelRigTest, FreeWheelInTheAirSpinsUpWithTorqueAndBrakeStopsIt) {
    const PlaneGround far(Vec3(0, -100, 0), Vec3(0, 1, 0));
    build(far);
    WheelCollider& w = *wheels[0];
    w.setMotorTorque(50.0f);
    run(1.0f);
    // I = m r² / 2 = 1.6 kg·m²; damping c = 0.25 N·m·s: w = T / c (1 − e^(−c t / I)).
    const float expected = 50.0f / 0.25f * (1.0f - std::exp(-0.25f / 1.6f * 1.0f));
    EXPECT_NEAR(w.rpm() * 2.0f * kPi / 60.0f, expected, 0.5f);
    EXPECT_FALSE(w.isGrounded());
    w.setMotorTorque(0.0f);
    w.setBrakeTorque(1000.0f);
    run(0.5f);
    EXPECT_EQ(w.rpm(), 0.0f);
}

}  // namespace
}  // namespace engine
