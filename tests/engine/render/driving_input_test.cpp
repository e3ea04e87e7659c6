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

}  // namespace
}  // namespace engine
