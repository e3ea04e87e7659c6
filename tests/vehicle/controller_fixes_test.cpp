// The truck controller in the sandbox, driven frame by frame: the gearbox keys, the
// tank, settings it cannot honour, extra rear wheels and a wheel destroyed mid-drive.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/headless/engine_host.h"
#include "engine/headless/script_runner.h"
#include "engine/physics/wheel/wheel_collider.h"
#include "vehicle/car_controller.h"
#include "vehicle/vehicle_assets.h"
#include "vehicle/vehicle_components.h"
#include "vehicle/wheel_collider.h"

namespace {

// Seconds of game time per step, so 50 steps make one second.
constexpr double kFrame = 0.02;

/// The sandbox loaded, its truck not yet awake: tests change it before the first frame.
struct Sandbox {
    // Declared ahead of host, so it is destroyed after the host whose setup filled it.
    VehicleAssets assets;
    std::unique_ptr<engine::EngineHost> host;
    // Both pointers lead into the host's world and own nothing; they hold as long as the host and
    // the truck do.
    engine::GameObject* truck = nullptr;
    VHX_CarControllerV3* car = nullptr;

    Sandbox() {
        engine::HostOptions options;
        options.contentDir = HR_CONTENT_DIR;
        host = std::make_unique<engine::EngineHost>(options);
        // The vehicle setup runs inside prepare, and so before the scene that needs it is loaded.
        // ASSERT macros cannot be used in a constructor, so a failure here leaves car null, and
        // the tests check it before they use it.
        EXPECT_TRUE(host->prepare([this](engine::EngineHost& h) {
            setUpVehicles(h.runtime(), h.options().contentDir, assets);
        }));
        EXPECT_TRUE(host->loadStartScene("sandbox"));
        truck = host->runtime().find("Truck");
        car = truck ? truck->getComponent<VHX_CarControllerV3>() : nullptr;
    }
    void frames(double seconds) {
        // Rounded, not truncated, because a quotient just below a whole number would lose a step:
        // 0.5 seconds are 25 steps, and frames(kFrame) is one.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i)
            host->runtime().step(kFrame);
    }
    // The axis keeps its value over the following frames until it is set again.
    void gas(float v) { host->input().setAxis("Vertical", v); }
    engine::WheelCollider& physicsOf(const engine::Ref<VHX_WheelCollider>& w) {
        return *w->wheelCollider();
    }
};

TEST(ControllerFixesTest, SemiAutomaticGearboxShiftsOnTheKeys) {
    Sandbox s;
    ASSERT_TRUE(s.car);
    s.car->semiAutomaticGear = true;
    s.frames(1.0);
    ASSERT_EQ(s.car->currentGear, 0);
    // Held for a single frame and then released, so the controller sees one key press, which may
    // shift by one gear only.
    s.host->input().setKey(engine::KeyCode::LeftShift, true);
    s.frames(kFrame);
    s.host->input().setKey(engine::KeyCode::LeftShift, false);
    s.frames(0.5);  // past the shift delay
    EXPECT_EQ(s.car->currentGear, 1);
}

TEST(ControllerFixesTest, EmptyTankStopsTheEngineWithoutTheFuelModel) {
    Sandbox s;
    ASSERT_TRUE(s.car);
    // Guards the premise: with the fuel model on, this would test another path.
    ASSERT_FALSE(s.car->useFuelConsumption);
    s.car->fuelTank = 0.0f;
    // 150 steps give the engine time to run down, so the test asks for low revolutions, not for an
    // instant stop.
    s.frames(3.0);
    EXPECT_FALSE(s.car->engineRunning);
    EXPECT_EQ(s.car->fuelInput, 0.0f);
    EXPECT_LT(s.car->engineRPM, 50.0f);
}

TEST(ControllerFixesTest, HandMadeGearSettingsAreRefusedWithALineEachAndTheTruckStillDrives) {
    Sandbox s;
    ASSERT_TRUE(s.car);
    s.car->autoGenerateGearCurves = false;
    s.car->autoGenerateTargetSpeedsForChangingGear = false;
    // Taken before the first frame, so lines logged while the scene was loading are not counted
    // below.
    const std::uint64_t before = engine::Log::lastSerial();
    s.gas(1.0f);
    s.frames(0.5);
    EXPECT_LE(s.car->currentGear, 1);  // no run through the gears at standstill
    s.frames(4.5);
    EXPECT_GT(s.car->speed, 20.0f);
    int lines = 0;
    for (const auto& line : engine::Log::linesSince(before))
        lines += line.text.find("autoGenerate") != std::string::npos ? 1 : 0;
    // One line for each of the two settings over 250 steps; a warning repeated every frame would
    // give hundreds.
    EXPECT_EQ(lines, 2);
}

// An extra rear wheel at the back of the truck, a copy of the rear-left one.
VHX_WheelCollider* addExtraRearWheel(Sandbox& s) {
    engine::GameObject& o = s.host->runtime().createObject("RL2", &s.truck->transform());
    o.transform().setLocalPosition(engine::Vec3(-1.0f, 0.0f, -2.4f));
    // The new wheel gets the rear-left wheel's own definition, so that the brake and friction
    // values of the two can be compared for equality later.
    const engine::WheelCollider& rl =
        *s.car->RearLeftWheelCollider->gameObject().getComponent<engine::WheelCollider>();
    o.addComponent<engine::WheelCollider>(rl.def());
    VHX_WheelCollider* w = o.addComponent<VHX_WheelCollider>();
    // The controller finds extra wheels through this list, so the wheel is entered before the
    // truck's first frame.
    s.car->ExtraRearWheelsCollider.push_back(w);
    return w;
}

TEST(ControllerFixesTest, ExtraRearWheelsBrakeHandbrakeAndDriveAsTheRearDoes) {
    struct Case {
        const char* what;
        float vertical;
        bool handbrake;
        VHX_CarControllerV3::WheelType drive;
    } cases[] = {
        {"pedal brake", -1.0f, false, VHX_CarControllerV3::WheelType::RWD},
        {"handbrake", 0.0f, true, VHX_CarControllerV3::WheelType::RWD},
        {"all-wheel drive", 1.0f, false, VHX_CarControllerV3::WheelType::AWD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new sandbox for each case, because the extra wheel, the held key and the speed of the
        // case before would carry over.
        Sandbox s;
        ASSERT_TRUE(s.car);
        VHX_WheelCollider* extra = addExtraRearWheel(s);
        s.car->_wheelTypeChoise = c.drive;
        s.car->applyEngineTorqueToExtraRearWheelColliders = false;  // only AWD drives it
        s.car->ABS = false;  // its release would take turns with the brake
        s.gas(1.0f);         // rolling: a truck at rest sleeps and its wheels leave their torques
        s.frames(2.0);
        // Takes the place of the full gas above: -1 brakes, 0 lets the truck roll under the
        // handbrake, and 1 keeps the gas on.
        s.gas(c.vertical);
        s.host->input().setKey(engine::KeyCode::Space, c.handbrake);
        const engine::WheelCollider& rl = s.physicsOf(s.car->RearLeftWheelCollider);
        const engine::WheelCollider& x = *extra->wheelCollider();
        float motor = 0.0f;
        for (int i = 0; i < 25; ++i) {
            s.frames(kFrame);
            EXPECT_FLOAT_EQ(x.brakeTorque(), rl.brakeTorque());
            EXPECT_FLOAT_EQ(x.sidewaysFriction().stiffness, rl.sidewaysFriction().stiffness);
            // Keeps the peak over the 25 frames, so single frames without drive torque do not fail
            // the case.
            motor = std::max(motor, x.motorTorque());
        }
        if (c.vertical > 0.0f) {
            EXPECT_GT(motor, 0.0f);
        } else {
            // Two wheels that both fail to brake would also compare equal above, so the torque
            // must be shown to be there.
            EXPECT_GT(x.brakeTorque(), 0.0f);
        }
    }
}

TEST(ControllerFixesTest, DestroyingAWheelWhileDrivingLeavesTheTruckDrivingOnTheOthers) {
    Sandbox s;
    ASSERT_TRUE(s.car);
    s.gas(1.0f);
    s.host->input().setAxis("Horizontal", 0.3f);
    s.frames(3.0);
    s.host->runtime().destroy(s.car->FrontLeftWheelCollider->gameObject());
    s.frames(2.0);
    // The destroyed wheel must leave the list, or the controller would go on working with a wheel
    // that is gone.
    EXPECT_EQ(s.car->allWheels().size(), 3u);
    // A bad value from one wheel would spread through the forces into position and speed as NaN or
    // infinity, which a plain comparison could miss.
    EXPECT_TRUE(std::isfinite(s.truck->transform().position().x));
    EXPECT_TRUE(std::isfinite(s.car->speed));
}

TEST(ControllerFixesTest, OnScreenBoostAloneGivesFullGasWhileItBurns) {
    VehicleAssets assets;
    engine::HostOptions options;
    options.contentDir = HR_CONTENT_DIR;
    engine::EngineHost host(options);
    ASSERT_TRUE(host.prepare([&assets](engine::EngineHost& h) {
        setUpVehicles(h.runtime(), h.options().contentDir, assets);
    }));
    std::ostringstream out;
    // The runner gets the same step length as the other tests, and its output is kept to explain a
    // failure.
    engine::ScriptRunner runner(host.runtime(), host.store(), out, kFrame);
    const std::string script =
        std::string(HR_TEST_FIXTURES) + "/touch_driving/boost_only_touch.hrs";
    EXPECT_EQ(runner.runFile(script), engine::ScriptRunner::Passed) << out.str();
}

}  // namespace
