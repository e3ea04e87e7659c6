// A game controller drives the sandbox truck: SDL's virtual joystick stands in for
// the pad, and its triggers, stick and buttons go through the desktop input and the
// game's hooks to the truck, as in the window.

#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/desktop_game.h"
#include "engine/core/log.h"
#include "engine/headless/engine_host.h"
#include "engine/headless/script_runner.h"
#include "engine/render/desktop_app.h"
#include "engine/ui/pointer_router.h"
#include "vehicle/car_controller.h"
#include "vehicle/vehicle_assets.h"
#include "vehicle/vehicle_components.h"

namespace {

constexpr Sint16 kFull = 32767;
// On the stick the same value is full left, which is how the steering step uses it.
constexpr Sint16 kRest = -32768;  // a trigger let go; the stick's rest is 0

// Owns the virtual device for the length of a test. attach() must have returned true before axis()
// or button() is called, since both use the opened joystick.
class VirtualPad {
public:
    bool attach(std::string& why) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
            why = SDL_GetError();
            return false;
        }
        // The device has as many axes and buttons as SDL's controller enums, so their constants
        // serve directly as raw indices; the last argument asks for no hats.
        const int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        joystick_ = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        if (!joystick_) {
            why = SDL_GetError();
            return false;
        }
        // A trigger spans the whole signed range, so 0 would read as half pressed and the truck
        // would start with gas and brake on.
        for (auto axis : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
            SDL_JoystickSetVirtualAxis(joystick_, axis, kRest);
        index_ = index;
        return true;
    }
    // The joystick is closed before its device is detached, and the subsystem goes last because
    // both calls need it.
    ~VirtualPad() {
        if (joystick_) SDL_JoystickClose(joystick_);
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    }
    // SDL applies the new value at the next joystick update, so the game sees it only once a frame
    // has polled.
    void axis(SDL_GameControllerAxis a, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick_, a, value);
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    }

private:
    SDL_Joystick* joystick_ = nullptr;
    int index_ = -1;
};

TEST(ControllerDrivingTest, TriggersStickAndButtonsDriveTheSandboxTruck) {
    VirtualPad pad;
    std::string why;
    // SDL may be unable to offer a virtual joystick on this machine, which says nothing about the
    // truck, so the test is skipped instead of failed.
    if (!pad.attach(why)) GTEST_SKIP() << "no virtual joystick: " << why;

    engine::Log::setEcho(false);
    // Declared before the host because the set-up callback fills it by reference and it must
    // outlive the host.
    VehicleAssets assets;
    engine::HostOptions hostOptions;
    hostOptions.contentDir = HR_CONTENT_DIR;
    engine::EngineHost host(hostOptions);
    ASSERT_TRUE(host.prepare([&assets](engine::EngineHost& h) {
        setUpVehicles(h.runtime(), h.options().contentDir, assets);
    }));
    ASSERT_TRUE(host.loadStartScene("sandbox"));
    engine::DesktopOptions options;
    addDesktopGameHooks(options);
    engine::PointerRouter router(host.runtime());
    engine::DesktopInput input(router);
    // The player's poll: the pad's events, then only what changed goes to the game.
    host.runtime().hooks().pollInput = [&, next = host.runtime().hooks().pollInput] {
        // Puts the values set on the pad into effect and queues their events, which the loop below
        // then drains.
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            input.handle(e, engine::CanvasViewport{}, engine::Vec2(1280, 720));
        // Sampling follows the events and precedes the comparison, so the current and previous
        // driving states differ by what this frame brought.
        input.sample();
        writeDrivingChanges(input.driving(), input.previousDriving(), host.input());
        options.drivingInputSink(input.driving(), input.previousDriving(), host.runtime());
        if (next) next();
    };
    std::ostringstream out;
    engine::ScriptRunner runner(host.runtime(), host.store(), out, 0.02);
    ASSERT_EQ(runner.run("wait 1", "settle"), engine::ScriptRunner::Passed) << out.str();
    const auto* car = host.runtime().findObjectOfType<VHX_CarControllerV3>();
    ASSERT_TRUE(car);

    struct Step {
        const char* what;
        SDL_GameControllerAxis axis;
        Sint16 value;
        bool (*holds)(const VHX_CarControllerV3&);
    };
    // The pad keeps its state between steps, so the order matters: the gas is still held while the
    // truck steers, and the third step lets go of both before the brake is tried.
    const Step steps[] = {
        {"right trigger: gas", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kFull,
         [](const VHX_CarControllerV3& c) { return c.gasInput > 0.9f && c.speed > 1.0f; }},
        {"left stick left: steer left", SDL_CONTROLLER_AXIS_LEFTX, kRest,
         [](const VHX_CarControllerV3& c) { return c.steerInput < -0.9f; }},
        {"let go of the gas and the stick", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kRest,
         [](const VHX_CarControllerV3& c) { return c.gasInput < 0.1f; }},
        {"left trigger: brake", SDL_CONTROLLER_AXIS_TRIGGERLEFT, kFull,
         [](const VHX_CarControllerV3& c) { return c.brakeInput > 0.9f; }},
    };
    for (const Step& s : steps) {
        pad.axis(s.axis, s.value);
        // A step carries one axis only, so the release step centres the stick here. No other row
        // matches: the gas row has kFull and the steering row has another axis.
        if (s.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT && s.value == kRest)
            pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
        ASSERT_EQ(runner.run("wait 1", s.what), engine::ScriptRunner::Passed) << out.str();
        // A wrong reading does not end the test, so the later steps still report theirs.
        EXPECT_TRUE(s.holds(*car))
            << s.what << ": gas " << car->gasInput << ", brake " << car->brakeInput << ", steer "
            << car->steerInput << ", speed " << car->speed;
    }
    // A: boost, on the key the truck's settings give it, with the gas held.
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, kRest);
    // The brake was left fully pressed by the last step and is released first, so that it does not
    // work against the boost.
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kFull);
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    ASSERT_EQ(runner.run("wait 0.5", "boost"), engine::ScriptRunner::Passed) << out.str();
    EXPECT_GT(car->boostInput, 1.0f);
    // The key is read from the settings, so the check follows the truck's configuration instead of
    // a fixed key.
    EXPECT_TRUE(host.input().getKey(VehicleAssets::settingsOf(host.runtime()).boostKB));
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    // The release has to travel through the poll as well, so frames must run before the key is
    // read again.
    ASSERT_EQ(runner.run("frames 2", "boost off"), engine::ScriptRunner::Passed) << out.str();
    EXPECT_FALSE(host.input().getKey(VehicleAssets::settingsOf(host.runtime()).boostKB));
    engine::Log::setEcho(true);
}

}  // namespace
