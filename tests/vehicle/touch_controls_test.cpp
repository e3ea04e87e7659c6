// The touch driving controls: button ramps, the control-mode layout and what reaches the
// truck; and the sandbox truck driven through the runner with its on-screen buttons.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/headless/engine_host.h"
#include "engine/headless/script_runner.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/steering_wheel.h"
#include "vehicle/car_controller.h"
#include "vehicle/mobile_buttons.h"
#include "vehicle/ui_controller.h"
#include "vehicle/vehicle_assets.h"
#include "vehicle/vehicle_components.h"

namespace {

constexpr double kFrame = 0.02;

/// Counts how often its object is shown and hidden.
class ShowCounter final : public engine::Behaviour {
    HR_COMPONENT(ShowCounter)
    int shown = 0;
    int hidden = 0;
    void onEnable() override { ++shown; }
    void onDisable() override { ++hidden; }
};

// A runtime holding the on-screen panel, its controls and one truck, wired by hand. Tests press
// the buttons, step frames and then read the inputs that the panel wrote to the truck.
struct Panel {
    engine::Runtime rt;
    VehicleAssets assets;
    engine::Input input;
    VHX_MobileButtons* panel = nullptr;
    VHX_CarControllerV3* car = nullptr;
    VHX_UIController *gas, *brake, *left, *right, *handbrake, *nos, *nosWheel;
    engine::SteeringWheel* wheel = nullptr;
    engine::Joystick* stick = nullptr;

    // The controller type is stored before the settings are provided and before the panel is
    // created, so the panel's first frame already runs with the type the test asked for.
    explicit Panel(VHX_ControllerType type = VHX_ControllerType::Mobile) {
        assets.settings.controllerType = type;
        assets.provideTo(rt);
        rt.provide(&input);
        engine::GameObject& root = rt.createObject("DrivingControls");
        panel = root.addComponent<VHX_MobileButtons>();
        gas = button("Gas", root, {1180, 600});
        brake = button("Brake", root, {1040, 620});
        left = button("Left", root, {100, 620});
        right = button("Right", root, {240, 620});
        handbrake = button("Handbrake", root, {1040, 480});
        nos = button("NOS", root, {1180, 440});
        engine::GameObject& w = rt.createObject("SteeringWheel", &root.transform());
        w.addComponent<engine::RectTransform>();
        wheel = w.addComponent<engine::SteeringWheel>();
        nosWheel = button("NOS", w, {130, -40});
        engine::GameObject& j = rt.createObject("Joystick", &root.transform());
        j.addComponent<engine::RectTransform>();
        stick = j.addComponent<engine::Joystick>();
        panel->gasButton = gas;
        panel->brakeButton = brake;
        panel->leftButton = left;
        panel->rightButton = right;
        panel->handbrakeButton = handbrake;
        panel->NOSButton = nos;
        panel->NOSButtonSteeringWheel = nosWheel;
        panel->steeringWheel = wheel;
        panel->joystick = stick;
        car = rt.createObject("Truck").addComponent<VHX_CarControllerV3>();
        car->useNOS = true;
        // The boost button shows once the panel has seen the truck's useNOS.
        frames(2);
    }

    VHX_UIController* button(const char* name, engine::GameObject& parent, engine::Vec2 at) {
        engine::GameObject& o = rt.createObject(name, &parent.transform());
        o.addComponent<engine::RectTransform>()->anchoredPosition = at;
        o.addComponent<engine::Button>();
        o.addComponent<ShowCounter>();
        return o.addComponent<VHX_UIController>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.step(kFrame);
    }
    // The pointer is used without a check, so the controller must already hold its button. Tests
    // get here after the constructor has run two frames.
    static engine::Button& of(VHX_UIController* c) { return *c->button; }
    // Reads the object's own switch, not its parent's: in the joystick mode below the wheel is
    // hidden, yet the boost button inside it still counts as shown.
    static bool shown(const engine::Component* c) { return c->gameObject().activeSelf(); }
    void mode(VHX_MobileController m) { panel->SetMobileController(static_cast<int>(m)); }
};

TEST(TouchControlsTest, BoostTapReachesTheBurnThresholdAndFullBoostOnTime) {
    Panel p;
    Panel::of(p.nos).pointerDown();
    p.frames(10);  // 0.2 s
    // The figures fit a button value that climbs by 3 per second and is multiplied by 2.5: 0.2 s
    // gives 0.6 and so 1.5. The tolerance absorbs the rounding of ten small float steps.
    EXPECT_NEAR(p.car->boostInput, 1.5f, 1e-4f);
    p.frames(1);
    EXPECT_GT(p.car->boostInput, 1.5f);  // burning (a button value above 0.6)
    // Makes 17 frames in all, or 0.34 s. One frame fewer would be 0.32 s, just short of the third
    // of a second that the full ramp takes.
    p.frames(6);                         // 1/3 s and a little
    EXPECT_FLOAT_EQ(p.car->boostInput, 2.5f);
    Panel::of(p.nos).pointerUp();
    p.frames(20);
    EXPECT_FLOAT_EQ(p.car->boostInput, 1.0f);  // no boost reads 1, not 0
}

TEST(TouchControlsTest, ReleasedGasFallsToZeroWithinItsFallTimeAndAGreyedPedalAtOnce) {
    Panel p;
    Panel::of(p.gas).pointerDown();
    p.frames(25);
    EXPECT_FLOAT_EQ(p.car->gasInput, 1.0f);
    Panel::of(p.gas).pointerUp();
    p.frames(5);
    // Two looks bracket the fall: after 0.1 s the pedal must still be on its way down, so an
    // instant drop fails, and after 0.2 s it must be exactly zero.
    EXPECT_GT(p.car->gasInput, 0.0f);
    p.frames(5);  // 0.2 s after the release
    EXPECT_EQ(p.car->gasInput, 0.0f);

    Panel::of(p.gas).pointerDown();
    p.frames(25);
    // No pointerUp is sent, so the finger still rests on the pedal. Greying the button must by
    // itself end the press and skip the fall, both in the button and in the truck, within one
    // frame.
    p.gas->button->setInteractable(false);
    p.frames(1);
    EXPECT_EQ(p.gas->input, 0.0f);
    EXPECT_FALSE(p.gas->pressing);
    EXPECT_EQ(p.car->gasInput, 0.0f);
}

TEST(TouchControlsTest, EachControlModeShowsItsControls) {
    // The rows run on one panel and depend on their order, because some modes leave controls
    // untouched. The last row still expects the wheel's boost button, since the SteeringWheel row
    // switched it on and nothing later hides it.
    struct Case {
        VHX_MobileController mode;
        bool wheel, stick, left, right, nos, nosWheel;
        bool brakeAtLeft;
    } cases[] = {
        {VHX_MobileController::TouchScreen, false, false, true, true, true, false, false},
        {VHX_MobileController::Gyro, false, false, false, false, true, false, true},
        // The wheel mode switches only the wheel's own boost button; the other keeps its state.
        {VHX_MobileController::SteeringWheel, true, false, false, false, true, true, false},
        // The joystick leaves the arrows as they were (hidden by the wheel mode before).
        {VHX_MobileController::Joystick, false, true, false, false, true, true, false},
        {VHX_MobileController::TouchScreen, false, false, true, true, true, true, false},
    };
    Panel p;
    // Hidden by hand to give a known start: the first two rows then show that their modes leave it
    // alone, and the SteeringWheel row that its mode turns it on.
    p.nosWheel->gameObject().setActive(false);
    // Both positions are read before the first mode change. The Gyro row moves the brake to the
    // left arrow's place, and the row after it checks that the brake returns home.
    const engine::Vec2 brakeHome =
        p.brake->gameObject().getComponent<engine::RectTransform>()->anchoredPosition;
    const engine::Vec2 leftAt =
        p.left->gameObject().getComponent<engine::RectTransform>()->anchoredPosition;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        p.mode(c.mode);
        p.frames(2);
        EXPECT_EQ(Panel::shown(p.wheel), c.wheel);
        EXPECT_EQ(Panel::shown(p.stick), c.stick);
        EXPECT_EQ(Panel::shown(p.left), c.left);
        EXPECT_EQ(Panel::shown(p.right), c.right);
        EXPECT_EQ(Panel::shown(p.nos), c.nos);
        EXPECT_EQ(Panel::shown(p.nosWheel), c.nosWheel);
        const engine::Vec2 brakeAt =
            p.brake->gameObject().getComponent<engine::RectTransform>()->anchoredPosition;
        EXPECT_EQ(brakeAt, c.brakeAtLeft ? leftAt : brakeHome);
    }
}

TEST(TouchControlsTest, AControlIsOnlySwitchedWhenItsStateDiffers) {
    Panel p;
    auto* counter = p.right->gameObject().getComponent<ShowCounter>();
    // The counter may already have risen while the panel was set up, so the later check compares
    // with this value and not with zero.
    const int shown = counter->shown;
    Panel::of(p.right).pointerDown();
    p.frames(30);  // TouchScreen every frame: "show the right button" while it is shown
    EXPECT_EQ(counter->shown, shown);
    EXPECT_EQ(counter->hidden, 0);
    EXPECT_TRUE(p.right->pressing);  // never let go by a needless hide and show
    EXPECT_FLOAT_EQ(p.car->steerInput, 1.0f);
}

TEST(TouchControlsTest, SteeringSumsEveryControlWithoutClamping) {
    Panel p;
    // Joystick mode leaves the arrows as they were, so the right button is still shown from the
    // touch-screen mode and can be held together with the stick.
    p.mode(VHX_MobileController::Joystick);
    p.frames(1);
    Panel::of(p.right).pointerDown();
    const engine::Rect r = engine::canvasRectOf(p.stick->gameObject());
    p.stick->pointerDown({r.x + r.width, r.y + r.height * 0.5f});  // full right
    p.frames(30);
    EXPECT_FLOAT_EQ(p.panel->joystickInput, 1.0f);
    // The button gives 1 and the stick gives 1; a clamp to the usual range would turn this 2 into
    // 1.
    EXPECT_FLOAT_EQ(p.car->steerInput, 2.0f);
    // Tilt: the device's sideways pull times the gyro sensitivity (2 by default).
    Panel::of(p.right).pointerUp();
    // Both controls are let go before the tilt is read, and the 30 frames (0.6 s) give the
    // button's ramp time to run out. What remains is the tilt alone: 0.25 × 2 = 0.5.
    p.stick->pointerUp();
    p.input.setAcceleration({0.25f, 0.0f, -1.0f});
    p.mode(VHX_MobileController::Gyro);
    p.frames(30);
    EXPECT_FLOAT_EQ(p.car->steerInput, 0.5f);
}

TEST(TouchControlsTest, TruckWithATrackerOrNoControlIsLeftAlone) {
    Panel p;
    p.car->externalController = true;
    // A value that neither outcome of a write would leave: the held pedal would ramp to 1 in 30
    // frames and a cleared input would read 0. Finding 0.25 again shows that the panel did not
    // write to the truck.
    p.car->gasInput = 0.25f;
    Panel::of(p.gas).pointerDown();
    p.frames(30);
    EXPECT_EQ(p.car->gasInput, 0.25f);
    EXPECT_TRUE(p.panel->canUseNos);  // still follows the truck's boost
}

TEST(TouchControlsTest, KeyboardControllerTypeHidesThePanelAndTurnsItOff) {
    Panel p(VHX_ControllerType::Keyboard);
    // The common base pointer lets buttons, wheel and stick go through one loop, and the object's
    // name in the message tells which of them stayed visible.
    for (const engine::Component* c : std::vector<const engine::Component*>{
             p.gas, p.brake, p.left, p.right, p.handbrake, p.nos, p.nosWheel, p.wheel, p.stick})
        EXPECT_FALSE(Panel::shown(c)) << c->gameObject().name();
    EXPECT_FALSE(p.panel->enabled());
    // The settings menu's touch switch brings the pedals back and the mode the rest.
    p.panel->SetControllerType(static_cast<int>(VHX_ControllerType::Mobile));
    p.frames(2);
    EXPECT_TRUE(p.panel->enabled());
    EXPECT_TRUE(Panel::shown(p.gas));
    EXPECT_TRUE(Panel::shown(p.left));
    EXPECT_FALSE(Panel::shown(p.wheel));
}

TEST(TouchControlsTest, SandboxTruckDrivesAndTurnsWithTheOnScreenButtons) {
    // Declared before the host and therefore destroyed after it, as the setup callback hands these
    // assets by reference to the host's runtime.
    VehicleAssets assets;
    engine::HostOptions options;
    options.contentDir = HR_CONTENT_DIR;
    engine::EngineHost host(options);
    ASSERT_TRUE(host.prepare([&assets](engine::EngineHost& h) {
        setUpVehicles(h.runtime(), h.options().contentDir, assets);
    }));
    std::ostringstream out;
    // The script runs at the same 0.02 s step as the panel tests. The runner writes into a string
    // stream, which is printed if the script does not pass.
    engine::ScriptRunner runner(host.runtime(), host.store(), out, kFrame);
    const std::string script =
        std::string(HR_TEST_FIXTURES) + "/touch_driving/drive_sandbox_touch.hrs";
    EXPECT_EQ(runner.runFile(script), engine::ScriptRunner::Passed) << out.str();
}

}  // namespace
