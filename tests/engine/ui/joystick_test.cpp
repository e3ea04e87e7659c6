/*
 * Holds a pointer at offsets from the centre of a Joystick and checks both axes, their reset on
 * release and the non-interactable case.
 */
#include "engine/ui/joystick.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

TEST(UiJoystickTest, OutputsFollowTheHeldPointerWithinTheUnitCircle) {
    Runtime rt;
    GameObject& o = rt.createObject("Joystick");
    o.addComponent<RectTransform>()->sizeDelta = Vec2(200.0f, 100.0f);
    auto* stick = o.addComponent<Joystick>();
    rt.step(0.02);
    const Rect r = canvasRectOf(o);
    // Offsets are measured from the middle of the 200 by 100 rectangle, wherever layout puts it.
    const Vec2 c(r.x + 100.0f, r.y + 50.0f);
    struct Case {
        Vec2 offset;
        float horizontal, vertical;
    } cases[] = {
        {{50.0f, 0.0f}, 0.5f, 0.0f},          {{-100.0f, 0.0f}, -1.0f, 0.0f},
        {{400.0f, 0.0f}, 1.0f, 0.0f},          // beyond the rim: full, no more
        {{0.0f, -25.0f}, 0.0f, 0.5f},          // canvas up is stick up
        {{100.0f, -50.0f}, 0.7071f, 0.7071f},  // the corner is outside the circle
    };
    // Offsets scale by half the size on each axis, so 25 up out of 50 gives 0.5. The corner scales
    // to (1, 1), whose length of 1.414 is cut back to 1, giving 0.7071 on each axis.
    for (const Case& k : cases) {
        stick->pointerDown(c);
        stick->pointerMove(c + k.offset);
        EXPECT_NEAR(stick->horizontal(), k.horizontal, 1e-3f);
        EXPECT_NEAR(stick->vertical(), k.vertical, 1e-3f);
        stick->pointerUp();
        EXPECT_EQ(stick->horizontal(), 0.0f);
        EXPECT_EQ(stick->vertical(), 0.0f);
    }
    stick->interactable = false;
    stick->pointerDown(c + Vec2(50.0f, 0.0f));
    EXPECT_EQ(stick->horizontal(), 0.0f);
}

}  // namespace
}  // namespace engine
