#include "engine/ui/steering_wheel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

struct Wheel {
    Runtime rt;
    SteeringWheel* wheel = nullptr;
    Vec2 centre{0.0f};
    float radius = 0.0f;

    Wheel() {
        GameObject& o = rt.createObject("SteeringWheel");
        o.addComponent<RectTransform>()->sizeDelta = Vec2(200.0f, 200.0f);
        wheel = o.addComponent<SteeringWheel>();
        rt.step(0.02);
        const Rect r = canvasRectOf(o);
        centre = Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        radius = r.width * 0.4f;
    }
    /// The point at `degrees` round the centre; canvas y is down, so growing is clockwise.
    Vec2 at(float degrees) const {
        const float a = degrees * kDegToRad;
        return centre + radius * Vec2(std::cos(a), std::sin(a));
    }
    /// Drags from -90 (the top) round by `degrees` in small steps.
    void drag(float degrees) {
        wheel->pointerDown(at(-90.0f));
        const int steps = 36;
        for (int i = 1; i <= steps; ++i)
            wheel->pointerMove(at(-90.0f + degrees * static_cast<float>(i) / steps));
    }
};

TEST(UiSteeringWheelTest, DraggingRoundTheCentreTurnsItUpToTheLock) {
    struct Case {
        float dragDeg;
        float output;
    } cases[] = {
        {90.0f, 0.5f},     // a quarter turn clockwise: half right at a 180-degree lock
        {-45.0f, -0.25f},  // anticlockwise steers left
        {300.0f, 1.0f},    // past the lock, and past the half-turn where angles wrap
        {-300.0f, -1.0f},
    };
    for (const Case& c : cases) {
        Wheel w;
        w.drag(c.dragDeg);
        EXPECT_NEAR(w.wheel->output(), c.output, 1e-3f) << c.dragDeg;
    }
}

TEST(UiSteeringWheelTest, ReleasedItSpringsBackAndHiddenItStandsStraight) {
    Wheel w;
    w.drag(90.0f);
    w.rt.step(0.02);
    EXPECT_NEAR(w.wheel->angle(), 90.0f, 1e-3f);  // held, it stays
    w.wheel->pointerUp();
    w.rt.step(0.02);
    EXPECT_NEAR(w.wheel->angle(), 90.0f - 400.0f * 0.02f, 1e-3f);
    for (int i = 0; i < 20; ++i) w.rt.step(0.02);
    EXPECT_EQ(w.wheel->output(), 0.0f);

    w.drag(90.0f);
    w.wheel->gameObject().setActive(false);
    EXPECT_FALSE(w.wheel->isHeld());
    EXPECT_EQ(w.wheel->output(), 0.0f);
}

TEST(UiSteeringWheelTest, IgnoresPointersWhenNotInteractableOrAtTheCentre) {
    Wheel w;
    w.wheel->interactable = false;
    w.drag(90.0f);
    EXPECT_EQ(w.wheel->output(), 0.0f);
    w.wheel->interactable = true;
    w.wheel->pointerDown(w.centre);  // no angle to measure from yet
    w.wheel->pointerMove(w.at(0.0f));
    w.wheel->pointerMove(w.at(45.0f));
    EXPECT_NEAR(w.wheel->angle(), 45.0f, 1e-3f);
    w.wheel->maximumAngle = 0.0f;
    EXPECT_EQ(w.wheel->output(), 0.0f);  // no lock, no NaN
}

}  // namespace
}  // namespace engine
