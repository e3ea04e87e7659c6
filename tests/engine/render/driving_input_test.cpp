#include <gtest/gtest.h>

#include "engine/platform/input.h"
#include "engine/render/desktop_input.h"

namespace engine {
namespace {

TEST(DrivingInputTest, AxesAndHeldKeysReachTheInputServiceForTheNextFrame) {
    Input input;
    DrivingInput d;
    d.vertical = -0.5f;
    d.horizontal = 1.0f;
    d.keys[static_cast<std::size_t>(KeyCode::Space)] = true;
    d.keys[static_cast<std::size_t>(KeyCode::F)] = true;
    writeDrivingInput(d, input);
    input.beginFrame();
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), -0.5f);
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 1.0f);
    EXPECT_TRUE(input.getKeyDown("Space"));
    EXPECT_TRUE(input.getKey("F"));
    EXPECT_FALSE(input.getKey("LeftShift"));

    // Letting go: the key reads up in the frame after, not held on.
    d.keys[static_cast<std::size_t>(KeyCode::Space)] = false;
    writeDrivingInput(d, input);
    input.beginFrame();
    EXPECT_FALSE(input.getKey("Space"));
    EXPECT_TRUE(input.getKeyUp(KeyCode::Space));
    EXPECT_TRUE(input.getKey("F"));
}

TEST(DrivingInputTest, TheStandInTiltReadsAsTheDevicesSidewaysAcceleration) {
    Input input;
    EXPECT_EQ(input.acceleration(), Vec3(0.0f, 0.0f, -1.0f));  // lying flat, face up
    DrivingInput d;
    d.tilt = Vec3(0.5f, -0.866f, 0.0f);  // tilted to the right by 30 degrees
    writeDrivingInput(d, input);
    EXPECT_FLOAT_EQ(input.acceleration().x, 0.5f);
    EXPECT_FLOAT_EQ(input.acceleration().z, -0.866f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A script holds the gas while the keyboard rests: the device writes nothing, so the
// script's value stands; once a key really moves, the device's value is written.
TEST(DrivingInputTest, RestingDevicesLeaveWhatAScriptHoldsAlone) {
    Input input;
    input.setAxis("Vertical", 1.0f);
    input.setKey(KeyCode::Space, true);
    DrivingInput before, now;
    writeDrivingChanges(now, before, input);
    input.beginFrame();
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 1.0f);
    EXPECT_TRUE(input.getKey(KeyCode::Space));

    now.horizontal = -1.0f;                                 // the player steers left
    now.keys[static_cast<std::size_t>(KeyCode::F)] = true;  // and boosts
    writeDrivingChanges(now, before, input);
    input.beginFrame();
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), -1.0f);
    EXPECT_TRUE(input.getKey(KeyCode::F));
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 1.0f) << "the script's gas is still held";

    // Letting go is a change too.
    writeDrivingChanges(DrivingInput{}, now, input);
    input.beginFrame();
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(input.getKey(KeyCode::F));
    EXPECT_TRUE(input.getKey(KeyCode::Space));
}

}  // namespace
}  // namespace engine
