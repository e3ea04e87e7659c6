// The sandbox truck, driven through the truck lab: the figures truck-lab prints.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "tests/vehicle/lab_figures.h"
#include "vehicle/lab/truck_lab.h"

namespace lab {
namespace {

TEST(TruckAcceptanceTest, FullGasShiftsUpThroughEveryGearAndHoldsNearMaxspeed) {
    Telemetry t;
    const Summary s = profile("accel", t);
    const double maxspeed = figure(s, "maxspeed_kmh");
    EXPECT_GE(figure(s, "top_speed_kmh"), 0.8 * maxspeed);
    EXPECT_LE(figure(s, "top_speed_kmh"), 1.05 * maxspeed);
    EXPECT_GE(figure(s, "zero_to_100_s"), 5.0);
    EXPECT_LE(figure(s, "zero_to_100_s"), 15.0);
    // Every gear once, in order, never back down.
    std::vector<int> gears;
    for (const Sample& x : t.samples) {
        if (gears.empty() || gears.back() != x.gear) gears.push_back(x.gear);
    }
    EXPECT_EQ(gears, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(figure(s, "downshifts"), 0.0);
}

TEST(TruckAcceptanceTest, AbsStopsFromHundredWithinSixtyMetresAndLockedWheelsSlide) {
    Telemetry withAbs;
    const Summary on = profile("brake", withAbs);
    EXPECT_LT(figure(on, "brake_100_to_0_m"), 60.0);
    EXPECT_EQ(figure(on, "abs_engaged"), 1.0);
    Telemetry withoutAbs;
    const Summary off = profile("brake", withoutAbs, {"ABS=false"});
    EXPECT_EQ(figure(off, "abs_engaged"), 0.0);
    EXPECT_GT(figure(off, "max_abs_forward_slip_braking"), 0.9);  // locked
    EXPECT_GT(figure(off, "brake_100_to_0_m"), figure(on, "brake_100_to_0_m"));
}

TEST(TruckAcceptanceTest, HeldBrakeAtStandstillReversesAfterTheShiftAndReleaseKeepsMoving) {
    Telemetry t;
    const Summary s = profile("reverse", t);
    // The change to reverse takes gearShiftingDelay (0.35 s) after the brake is held.
    EXPECT_NEAR(figure(s, "reverse_engaged_s"), 0.38, 0.05);
    EXPECT_LT(figure(s, "min_forward_velocity_ms"), -2.0);
}

TEST(TruckAcceptanceTest, HandbrakeHoldsTheTruckOnTheSlopeForAMinute) {
    Telemetry t;
    const Summary s = profile("slope", t);
    EXPECT_LT(figure(s, "slope_creep_m"), 0.05);
    // Settled, it neither rolls nor shakes in place.
    for (const Sample& x : t.samples) {
        if (x.t >= 2.0f) {
            ASSERT_LT(std::abs(x.forwardVelocity), 0.05f) << x.t;
        }
    }
}

// Launch and gearbox edge cases of the controller, each a drive with full gas from rest.
TEST(TruckAcceptanceTest, LaunchAndGearboxEdgeCases) {
    struct Case {
        const char* what;
        std::vector<std::string> sets;
        std::function<void(const Telemetry&)> check;
    } cases[] = {
        {"clutch stays open at launch until launched reaches 0.25",
         {},
         [](const Telemetry& t) {
             for (const Sample& x : t.samples) {
                 if (x.t < 0.24f) {
                     EXPECT_EQ(x.clutch, 1.0f) << x.t;
                 }
             }
             const auto engaged = std::find_if(t.samples.begin(), t.samples.end(),
                                               [](const Sample& x) { return x.clutch < 0.9f; });
             ASSERT_NE(engaged, t.samples.end());
             EXPECT_LT(engaged->t, 1.0f);
         }},
        {"one gear: first gear's curve only, no shifts",
         {"totalGears=1"},
         [](const Telemetry& t) {
             for (const Sample& x : t.samples) ASSERT_EQ(x.gear, 0) << x.t;
             EXPECT_GT(t.samples.back().speedKmh, 10.0f);  // it still drives
         }},
        {"rev limiter: the engine never runs past the red line",
         {"gearShiftingThreshold=2"},  // no shift before the engine reaches it
         [](const Telemetry& t) {
             float top = 0.0f;
             for (const Sample& x : t.samples) top = std::max(top, x.rpm);
             const float redLine = 6500.0f;  // the sandbox truck's maxEngineRPM
             EXPECT_GT(top, 0.9f * redLine);
             EXPECT_LT(top, 1.02f * redLine);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Telemetry t;
        profile("accel", t, c.sets);
        ASSERT_FALSE(t.samples.empty());
        c.check(t);
    }
}

TEST(TruckAcceptanceTest, TractionControlKeepsTheDrivenWheelsFromSpinningOnIce) {
    Telemetry t;
    const Summary s = profile("tcs", t);
    EXPECT_EQ(figure(s, "tcs_engaged"), 1.0);
    // Well below the spin of the open-throttle run, not just a hair under it.
    EXPECT_LT(figure(s, "tcs_on_rear_forward_slip"), 0.85 * figure(s, "tcs_off_rear_forward_slip"));
    // Less spin on ice is more drive, never less.
    EXPECT_GE(figure(s, "tcs_on_speed_kmh"), figure(s, "tcs_off_speed_kmh"));
}

TEST(TruckAcceptanceTest, TractionControlCutsSmoothlyAtLaunchOnIce) {
    const Summary s = profile("tcs");
    // Cut and release in turns show as the rear slip jumping step to step.
    EXPECT_LE(figure(s, "tcs_slip_jumps"), 5.0);
    EXPECT_LT(figure(s, "tcs_max_torque_step_nm"), 1000.0);
}

std::optional<Telemetry> drive(const std::string& rowsCsv, std::vector<std::string> sets) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "hr_truck_edge_inputs.csv";
    std::ofstream(file) << "t,gas,brake,steer,handbrake,boost\n" << rowsCsv;
    std::string error;
    const auto rows = readInputCsv(file, error);
    EXPECT_TRUE(rows) << error;
    if (!rows) return std::nullopt;
    const TruckLab truck({HR_CONTENT_DIR, std::move(sets)});
    auto t = truck.runInputs(*rows, Placement{}, error);
    EXPECT_TRUE(t) << error;
    return t;
}

float maxRearSpin(const Telemetry& t, float untilSeconds) {
    float top = 0.0f;
    for (const Sample& x : t.samples) {
        if (x.t <= untilSeconds) top = std::max({top, x.forwardSlip[2], x.forwardSlip[3]});
    }
    return top;
}

// Full gas with the boost key held from rest, against the same drive without the boost.
TEST(TruckAcceptanceTest, BoostBurnsOnlyAboveItsThreshold) {
    // Traction control off: its cut would hide the torque the burn adds at launch.
    const auto plain = drive("0,1,0,0,0,0\n", {"useNOS=true", "TCS=false"});
    ASSERT_TRUE(plain);
    std::ostringstream plainCsv;
    writeCsv(*plain, plainCsv);
    struct Case {
        const char* what;
        std::vector<std::string> sets;
        bool burns;
    } cases[] = {
        {"a full store burns", {"useNOS=true", "TCS=false"}, true},
        {"exactly at the threshold: no burn", {"useNOS=true", "TCS=false", "NoS=5"}, false},
        {"boost off: the key does nothing", {"useNOS=false", "TCS=false"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto boosted = drive("0,1,0,0,0,1\n", c.sets);
        ASSERT_TRUE(boosted);
        std::ostringstream csv;
        writeCsv(*boosted, csv);
        if (c.burns) {
            // A burn multiplies the wheel torque: the launch is grip-bound, so the
            // extra torque shows as more wheel spin.
            EXPECT_NE(csv.str(), plainCsv.str());
            EXPECT_GT(maxRearSpin(*boosted, 1.0f), maxRearSpin(*plain, 1.0f));
        } else {
            EXPECT_EQ(csv.str(), plainCsv.str());
        }
    }
}

TEST(TruckAcceptanceTest, ReverseEngagesOnAHeldBrakeAndReturnsToFirstGear) {
    // Brake held at standstill; then the brake released and the gas (the brake in
    // reverse) pressed to slow the truck so it may leave reverse.
    const auto t = drive("0,0,1,0,0,0\n3,1,0,0,0,0\n6,0,0,0,0,0\n", {});
    ASSERT_TRUE(t);
    const auto reversed = std::find_if(t->samples.begin(), t->samples.end(),
                                       [](const Sample& x) { return x.direction == -1; });
    ASSERT_NE(reversed, t->samples.end());
    EXPECT_NEAR(reversed->t, 0.38f, 0.05f);  // after gearShiftingDelay
    const auto back =
        std::find_if(reversed, t->samples.end(), [](const Sample& x) { return x.direction == 1; });
    ASSERT_NE(back, t->samples.end());
    EXPECT_GT(back->t, 3.0f);  // not while the brake is still held
    EXPECT_EQ(back->gear, 0);
    EXPECT_EQ(t->samples.back().direction, 1);
}

TEST(TruckAcceptanceTest, RampJumpLandsInsideTheWorld) {
    Telemetry t;
    const Summary s = profile("ramp", t);
    EXPECT_EQ(figure(s, "passed_ramp"), 1.0);
    EXPECT_EQ(figure(s, "inside_world"), 1.0);
    EXPECT_GT(figure(s, "max_height_m"), 2.0);
    EXPECT_LT(figure(s, "final_height_m"), 1.0);  // back on its wheels
}

TEST(TruckAcceptanceTest, SameInputsGiveIdenticalTelemetryInOneProcessAndInTwo) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "hr_truck_lab";
    std::filesystem::create_directories(dir);
    const auto inputs = dir / "inputs.csv";
    std::ofstream(inputs) << "t,gas,brake,steer,handbrake,boost\n0,1,0,0,0,0\n3,1,0,0.5,0,0\n"
                             "5,0,1,-0.3,0,0\n6,0,0,0,1,0\n";
    std::string error;
    const auto rows = readInputCsv(inputs, error);
    ASSERT_TRUE(rows) << error;
    const TruckLab truck({HR_CONTENT_DIR, {}});
    auto csvOf = [&] {
        auto t = truck.runInputs(*rows, Placement{}, error);
        std::ostringstream out;
        if (t) writeCsv(*t, out);
        return out.str();
    };
    const std::string first = csvOf();
    EXPECT_GT(first.size(), 1000u);
    EXPECT_EQ(first, csvOf());

    // truck-lab is built next to haulroad.
    const auto exe = std::filesystem::path(HR_HAULROAD_EXE).parent_path() / "truck-lab";
    for (int run = 0; run < 2; ++run) {
        const auto out = dir / ("run" + std::to_string(run) + ".csv");
        const std::string cmd = exe.string() + " --inputs " + inputs.string() + " --csv " +
                                out.string() + " > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), first) << "process " << run;
    }
}

}  // namespace
}  // namespace lab
