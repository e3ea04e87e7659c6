// How the sandbox truck handles, driven through the truck lab: straight with the
// wheel centred at any step length and in either wheel order, round at full lock,
// the same yaw answer at every step, and sound at any mass.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/vehicle/lab_figures.h"
#include "vehicle/lab/truck_lab.h"

namespace lab {
namespace {

Summary profileWith(const std::string& name, LabOptions options, Telemetry& t) {
    options.contentDir = HR_CONTENT_DIR;
    std::string error;
    auto s = runProfile(TruckLab(options), name, t, error);
    EXPECT_TRUE(s) << error;
    EXPECT_TRUE(t.finite) << name;
    return s ? *s : Summary{};
}

Summary profileWith(const std::string& name, LabOptions options) {
    Telemetry t;
    return profileWith(name, std::move(options), t);
}

LabOptions stepOf(float dt) {
    LabOptions o;
    o.fixedDt = dt;
    return o;
}

TEST(TruckHandlingTest, FullGasWithTheWheelCentredRunsStraightAtEveryStepInEitherWheelOrder) {
    struct Case {
        float dt;
        bool alsoReversed;
    } cases[] = {{0.005f, true}, {0.01f, false}, {0.02f, false}, {0.04f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        const Summary s = profileWith("straight", stepOf(c.dt));
        EXPECT_GT(figure(s, "distance_m"), 300.0);  // it drove
        EXPECT_LT(std::abs(figure(s, "lateral_drift_m")), 0.3);
        EXPECT_LT(std::abs(figure(s, "heading_change_deg")), 0.5);
        if (!c.alsoReversed) continue;
        LabOptions reversed = stepOf(c.dt);
        reversed.reverseWheels = true;
        const Summary r = profileWith("straight", reversed);
        EXPECT_LT(std::abs(figure(r, "lateral_drift_m") - figure(s, "lateral_drift_m")), 0.01);
    }
}

TEST(TruckHandlingTest, FullLockAtLowGasTurnsTheCircleItsGeometryGives) {
    const Summary s = profileWith("lock", {});
    EXPECT_GT(figure(s, "path_length_m"), 10.0);
    const double ideal = figure(s, "turn_radius_ideal_m");
    EXPECT_NEAR(figure(s, "turn_radius_m"), ideal, 0.2 * ideal);
}

TEST(TruckHandlingTest, StepSteerYawRateIsTheSameAtEveryStepLength) {
    const Summary reference = profileWith("step-steer", stepOf(0.02f));
    const double peak = figure(reference, "yaw_rate_peak");
    EXPECT_GT(peak, 0.05);  // the step turns the truck at all
    EXPECT_GE(peak, figure(reference, "yaw_rate_steady"));
    for (float dt : {0.01f, 0.04f}) {
        SCOPED_TRACE(dt);
        EXPECT_NEAR(figure(profileWith("step-steer", stepOf(dt)), "yaw_rate_peak"), peak,
                    0.05 * peak);
    }
}

TEST(TruckHandlingTest, BodyLeansInATurnAsMuchAsATrucks) {
    const Summary s = profileWith("turn", {});
    EXPECT_GT(figure(s, "roll_deg_per_g"), 3.0);
    EXPECT_LT(figure(s, "roll_deg_per_g"), 8.0);
}

TEST(TruckHandlingTest, ParkedTruckNeitherCreepsNorShakesOnTheFlatOrTheSlope) {
    const Summary s = profileWith("park", {});
    EXPECT_LT(figure(s, "creep_flat_m"), 0.05);
    EXPECT_LT(figure(s, "creep_slope_m"), 0.05);
    EXPECT_LT(figure(s, "load_spread"), 0.01);
}

// Springs and dampers meant for a 2.2 t truck must stay stable from a go-kart's mass to a
// laden lorry's.
TEST(TruckHandlingTest, LightAndHeavyTrucksSettleAndStayInTheWorld) {
    for (const char* mass : {"200", "20000"}) {
        SCOPED_TRACE(mass);
        LabOptions o;
        o.sets = {std::string("Rigidbody.mass=") + mass};
        Telemetry parked;
        EXPECT_LT(figure(profileWith("park", o, parked), "load_spread"), 0.01);
        for (const char* name : {"straight", "slalom", "ramp"}) {
            SCOPED_TRACE(name);
            Telemetry t;
            profileWith(name, o, t);
            EXPECT_TRUE(insideWorld(t));
        }
    }
}

}  // namespace
}  // namespace lab
