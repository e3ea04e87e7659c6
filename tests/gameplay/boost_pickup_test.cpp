// Boost pickups: the shove, the shared widening of the view and its end at 60 degrees,
// and the boost marker shown at the start.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/visual/camera.h"
#include "engine/visual/sprite_renderer.h"
#include "gameplay/boost_pickup.h"
#include "tests/gameplay/level_rig.h"

namespace {

using gameplay::testing::LevelRig;

struct BoostTest : ::testing::Test {
    LevelRig level;
    // Declared after `level` because its initializer looks the camera up in it.
    engine::Camera& camera = level.get<engine::Camera>("VHXCamera");
};

TEST_F(BoostTest, APickupShovesTheTruckAlongItsFacingAndStopsBeingDrawn) {
    // Taken before the contact, so messages logged earlier cannot satisfy the checks below.
    const auto since = engine::Log::lastSerial();
    level.contact("PickupB", "Truck/Cab");  // PickupB faces +X
    level.frames(1);
    const engine::Vec3 v = level.get<engine::Rigidbody>("Truck").velocity();
    // 30000 x 0.02 m/s² over one 0.02-s step, whatever the mass.
    EXPECT_NEAR(v.x, 12.0f, 0.05f);
    EXPECT_NEAR(v.z, 0.0f, 0.01f);
    EXPECT_TRUE(engine::Log::containsSince("Nos :Truck", since));
    EXPECT_TRUE(engine::Log::containsSince("Nos", since));
    EXPECT_FALSE(level.get<engine::SpriteRenderer>("PickupB").enabled());
    EXPECT_TRUE(level.get<engine::SpriteRenderer>("PickupA").enabled());
}

TEST_F(BoostTest, CollidersWithoutAParentOrARigidBodyAtTheirRootAreIgnored) {
    const auto since = engine::Log::lastSerial();
    level.contact("PickupA", "Truck");  // the truck's own collider has no parent
    EXPECT_FALSE(engine::Log::containsSince("Nos :Truck", since));
    level.contact("PickupA", "Trailer/Hitch");  // a root tagged Player without a body
    // The name is logged although the boost does not start, so the message alone is no proof of a
    // boost; the flag and the still visible sprite are.
    EXPECT_TRUE(engine::Log::containsSince("Nos :Trailer", since));
    EXPECT_FALSE(nos::NOS);
    EXPECT_TRUE(level.get<engine::SpriteRenderer>("PickupA").enabled());
}

TEST_F(BoostTest, TheViewWidensByEveryPickupEachFrameAndEndsAt60) {
    level.contact("PickupA", "Truck/Cab");
    ASSERT_TRUE(nos::NOS);
    level.frames(1);
    // Both pickups run the step: 60 -> lerp(60, 90, 0.01) -> lerp(that, 90, 0.01).
    const float once = 60.0f + 30.0f * 0.01f;
    // The first pickup takes the view to 60.3, and the second adds 29.7 x 0.01 to reach 60.597.
    // With a single step per frame it would stop at 60.3.
    EXPECT_NEAR(camera.fieldOfView, once + (90.0f - once) * 0.01f, 1e-4f);
    // The frame limit keeps a boost that does not end from hanging the test; the check after the
    // loop tells the two exits apart.
    for (int i = 0; i < 5000 && nos::NOS; ++i) level.frames(1);
    EXPECT_FALSE(nos::NOS);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 60.0f);
}

TEST_F(BoostTest, AMaxAtOrBelowTheViewEndsTheEffectInItsFirstFrame) {
    // One value equal to the view and one below it, to cover both sides of the comparison.
    for (const int max : {60, 45}) {
        // NOS is static and shared by the pickups, so setting it starts the effect without a
        // contact. Both pickups need the new Max because both run the step.
        nos::NOS = true;
        level.get<nos>("PickupA").Max = max;
        level.get<nos>("PickupB").Max = max;
        camera.fieldOfView = 60.0f;
        level.frames(1);
        EXPECT_FALSE(nos::NOS) << max;
        EXPECT_FLOAT_EQ(camera.fieldOfView, 60.0f);
    }
}

TEST_F(BoostTest, ASecondBoostFromTheSamePickupWidensFaster) {
    auto& a = level.get<nos>("PickupA");
    // With the other pickup off, a frame holds one widening step and the two boosts can be
    // compared.
    level.object("PickupB").setActive(false);
    level.contact("PickupA", "Truck/Cab");
    level.frames(1);
    const float firstStep = camera.fieldOfView - 60.0f;
    for (int i = 0; i < 5000 && nos::NOS; ++i) level.frames(1);
    const float grown = a.t;
    EXPECT_GT(grown, 0.01f);
    level.contact("PickupA", "Truck/Cab");
    level.frames(1);
    // The first boost ended with the view back at 60, so both differences start from the same
    // angle.
    EXPECT_GT(camera.fieldOfView - 60.0f, firstStep);
    EXPECT_GT(a.t, grown);
}

TEST(NewoneTest, ShowsTheBoostMarkersFirstChildAndDoesNothingWithoutAMarker) {
    LevelRig level;
    EXPECT_TRUE(level.shown("Booost/Marker"));
    EXPECT_EQ(level.get<newone>("BoostMarkerShower").Bostshashka.get(), &level.object("Booost"));

    LevelRig bare;
    bare.rt.destroy(bare.object("Booost"));
    bare.frames(1);
    // Added once the marker is destroyed and a frame has passed, so its search finds nothing and
    // the reference stays empty.
    auto* shower = bare.rt.createObject("LateShower").addComponent<newone>();
    bare.frames(1);
    EXPECT_FALSE(shower->Bostshashka);
}

}  // namespace
