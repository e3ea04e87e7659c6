#include "engine/ui/pointer_router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/steering_wheel.h"
#include "tests/engine/ui/ui_probe.h"

namespace engine {
namespace {

using testing::UiProbe;
using Calls = std::vector<std::string>;

struct UiPointerRouterTest : ::testing::Test {
    Runtime rt;
    GameObject& canvas = rt.createObject("Canvas");
    GameObject& target = rt.createObject("Target");
    UiProbe* probe = target.addComponent<UiProbe>();
    PointerRouter router{rt};

    UiPointerRouterTest() { canvas.addComponent<Canvas>(); }

    /// A widget whose top-left corner is at `at` on the canvas.
    template <class Widget>
    Widget* widget(const std::string& name, Vec2 at, Vec2 size, GameObject* parent = nullptr) {
        GameObject& o = rt.createObject(name, &(parent ? *parent : canvas).transform());
        auto* rect = o.addComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = Vec2(0, 0);
        rect->anchoredPosition = at;
        rect->sizeDelta = size;
        return o.addComponent<Widget>();
    }
    /// A button that says its name when clicked.
    Button* button(const std::string& name, Vec2 at, Vec2 size, GameObject* parent = nullptr) {
        auto* b = widget<Button>(name, at, size, parent);
        b->onClick = {{target.ref(), "UiProbe.Say", name}};
        return b;
    }
};

TEST_F(UiPointerRouterTest, TwoPointersHoldTwoButtonsAndOnlyAnUpOverTheSameButtonClicks) {
    Button* gas = button("Gas", {1100, 500}, {150, 200});
    Button* brake = button("Brake", {950, 500}, {120, 200});
    rt.step(0.02);

    router.pointerDown(1, {1150, 600});
    router.pointerDown(2, {1000, 600});
    EXPECT_TRUE(gas->isPressed());
    EXPECT_TRUE(brake->isPressed());
    EXPECT_EQ(router.held(1), gas);
    EXPECT_EQ(router.held(2), brake);

    // The brake finger slides off onto the gas and lifts there: no click for either.
    router.pointerMove(2, {1120, 600});
    router.pointerUp(2, {1120, 600});
    EXPECT_FALSE(brake->isPressed());
    EXPECT_TRUE(gas->isPressed());
    EXPECT_EQ(router.held(2), nullptr);
    EXPECT_TRUE(probe->calls.empty());

    // A third finger on the held gas takes nothing; the gas finger clicks it.
    router.pointerDown(3, {1200, 550});
    EXPECT_EQ(router.held(3), nullptr);
    router.pointerUp(3, {1200, 550});
    EXPECT_TRUE(gas->isPressed());
    router.pointerUp(1, {1160, 610});
    EXPECT_FALSE(gas->isPressed());
    EXPECT_EQ(probe->calls, Calls{"Say Gas"});

    // Hiding a held button lets its pointer go; the later up clicks nothing.
    router.pointerDown(1, {1150, 600});
    gas->gameObject().setActive(false);
    router.pointerUp(1, {1150, 600});
    EXPECT_EQ(probe->calls, Calls{"Say Gas"});
}

TEST_F(UiPointerRouterTest, ThePointerReachesTheTopmostWidgetThatCanBePressed) {
    Button* under = button("Under", {100, 100}, {200, 100});
    Button* over = button("Over", {150, 120}, {200, 100});
    // A canvas made first but sorted above draws, and is hit, on top.
    GameObject& popups = rt.createObject("Popups");
    Canvas* popupCanvas = popups.addComponent<Canvas>();
    popupCanvas->sortOrder = 1;
    Button* popup = button("Popup", {160, 130}, {20, 20}, &popups);
    rt.step(0.02);

    struct Case {
        const char* what;
        Vec2 at;
        Selectable* reached;
    };
    const auto check = [this](const Case& c) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(router.hitTest(c.at), c.reached);
    };
    check({"where only the first button is", {110, 110}, under});
    check({"where the two overlap: the later one", {200, 150}, over});
    check({"on the higher canvas", {170, 140}, popup});
    check({"nothing there", {10, 10}, nullptr});

    popupCanvas->sortOrder = -1;
    check({"the canvas sorted below", {170, 140}, over});
    over->setInteractable(false);
    check({"a non-interactable button lets it through", {200, 150}, under});
    under->setEnabled(false);
    check({"so does a disabled one", {200, 150}, nullptr});

    over->setInteractable(true);
    router.pointerDown(1, {200, 150});
    router.pointerUp(1, {200, 150});
    EXPECT_EQ(probe->calls, Calls{"Say Over"});
}

// A panel its animator has faded out to nothing (a closed panel, buttons still held
// back) takes no presses; the button beneath it does, until the panel fades in.
TEST_F(UiPointerRouterTest, AFadedOutPanelTakesNoPresses) {
    Button* under = button("Under", {100, 100}, {200, 100});
    GameObject& panel = rt.createObject("Panel", &canvas.transform());
    auto* fade = panel.addComponent<Animator>();
    fade->states = {
        AnimatorState{.name = "Closed", .duration = 0.0f, .alphaFrom = 0.0f, .alphaTo = 0.0f},
        AnimatorState{.name = "Open", .duration = 0.2f, .alphaFrom = 0.0f, .alphaTo = 1.0f}};
    Button* close = button("Close", {150, 120}, {100, 50}, &panel);
    rt.step(0.02);
    EXPECT_EQ(router.hitTest({160, 130}), under);
    fade->play("Open");
    rt.step(0.02);
    EXPECT_EQ(router.hitTest({160, 130}), close) << "part-way in, it can be pressed";
    fade->setEnabled(false);
    EXPECT_EQ(router.hitTest({160, 130}), close) << "without its animator it is as laid out";
}

TEST_F(UiPointerRouterTest, ASliderFollowsItsPointerAcrossItsWidth) {
    auto* steer = widget<Slider>("Steer", {100, 50}, {200, 20});
    steer->setMinValue(-1.0f);
    steer->setMaxValue(1.0f);
    rt.step(0.02);

    router.pointerDown(4, {150, 60});
    EXPECT_TRUE(steer->isPressed());
    EXPECT_FLOAT_EQ(steer->value(), -0.5f);
    router.pointerMove(4, {250, 300});  // off the slider vertically: still held
    EXPECT_FLOAT_EQ(steer->value(), 0.5f);
    router.pointerMove(4, {0, 60});
    EXPECT_FLOAT_EQ(steer->value(), -1.0f);
    router.pointerUp(4, {400, 60});
    EXPECT_FLOAT_EQ(steer->value(), 1.0f);
    EXPECT_FALSE(steer->isPressed());

    // A pointer that went down elsewhere does not drag it.
    router.pointerDown(5, {600, 600});
    router.pointerMove(5, {200, 60});
    EXPECT_FLOAT_EQ(steer->value(), 1.0f);
}

TEST_F(UiPointerRouterTest, OneFingerTurnsTheSteeringWheelWhileAnotherHoldsTheGas) {
    Button* gas = button("Gas", {1100, 500}, {150, 200});
    auto* wheel = widget<SteeringWheel>("Wheel", {100, 400}, {200, 200});
    rt.step(0.02);
    const Vec2 centre(200, 500);

    router.pointerDown(1, {1150, 600});
    router.pointerDown(2, centre + Vec2(0, -80));  // the top of the wheel
    EXPECT_TRUE(gas->isPressed());
    EXPECT_TRUE(wheel->isHeld());
    router.pointerMove(2, centre + Vec2(57, -57));  // a quarter of the way round, clockwise
    router.pointerMove(2, centre + Vec2(80, 0));
    EXPECT_NEAR(wheel->output(), 0.5f, 1e-3f);  // a quarter turn of a 180-degree lock
    EXPECT_EQ(router.held(2), nullptr);         // the wheel is dragged, not pressed

    router.pointerUp(2, centre + Vec2(80, 0));
    EXPECT_FALSE(wheel->isHeld());
    EXPECT_TRUE(gas->isPressed());
}

}  // namespace
}  // namespace engine
