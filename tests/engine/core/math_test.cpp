/*
 * Pins down the conventions of the math helpers: angles in degrees, +Z forward, +Y up and
 * left-handed turns. Rotations are mostly checked by turning an axis and comparing the resulting
 * vector, the scalar helpers by single values at their limits.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The tolerance is absolute and applies to each component separately.
void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(MathTest, EulerAnglesTurnAxesTheLeftHandedWay) {
    // Turning about +Y takes forward to the right; about +X takes forward down;
    // about +Z takes right up.
    expectNear(quatFromEuler({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});
    expectNear(quatFromEuler({90, 0, 0}) * Vec3(0, 0, 1), {0, -1, 0});
    expectNear(quatFromEuler({0, 0, 90}) * Vec3(1, 0, 0), {0, 1, 0});
}

TEST(MathTest, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0},    {10, 20, 30}, {350, 10, 5}, {45, 270, 180},
                          {80, 200, 0}, {0, 180, 0},  {30, 0, 300}, {270, 0, 0}};
    // Several angle triples can describe one rotation, so the two quaternions are compared instead
    // of the angles.
    for (Vec3 e : cases) {
        const Quat q = quatFromEuler(e);
        const Quat back = quatFromEuler(eulerFromQuat(q));
        EXPECT_LT(angleBetween(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
    // Within the unambiguous range the angles themselves come back.
    expectNear(eulerFromQuat(quatFromEuler({10, 20, 30})), {10, 20, 30}, 1e-3f);
}

TEST(MathTest, LookRotationPointsForwardAndKeepsUp) {
    const Vec3 dir = glm::normalize(Vec3(1, 0.5f, -2));
    const Quat q = lookRotation(dir);
    expectNear(q * Vec3(0, 0, 1), dir);
    // The direction alone would also allow an upside-down result; this rules it out.
    EXPECT_GT((q * Vec3(0, 1, 0)).y, 0.0f);
    // Straight up does not produce NaN.
    const Quat up = lookRotation(Vec3(0, 1, 0));
    expectNear(up * Vec3(0, 0, 1), {0, 1, 0});
}

TEST(MathTest, ScalarHelpers) {
    EXPECT_FLOAT_EQ(moveTowards(0.0f, 1.0f, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(moveTowards(0.9f, 1.0f, 0.25f), 1.0f);
    EXPECT_FLOAT_EQ(moveTowards(0.0f, -1.0f, 0.25f), -0.25f);
    EXPECT_FLOAT_EQ(clampedLerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(inverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // Equal ends would mean dividing by zero, and the helper answers 0 instead.
    EXPECT_FLOAT_EQ(inverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
    // The difference takes the short way round: from 350 to 10 is +20 across the full circle, not
    // -340.
    EXPECT_FLOAT_EQ(deltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(deltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_NEAR(signedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
