// The truck lab's driving profiles and the figures each reports.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "vehicle/lab/truck_lab.h"

namespace lab {

namespace {

// Stands for a figure the run could not produce. NaN compares unequal even to itself, so code that
// asks whether a figure is still blank has to use std::isnan.
constexpr double kNotMeasured = std::numeric_limits<double>::quiet_NaN();
constexpr float kHundred = 100.0f;  // km/h

// Where each profile starts in the sandbox (x, z) and how the truck is pitched.
const Placement kRoad{{0, 0, 0}, 0.0f};
const Placement kIce{{-60, 0, 10}, 0.0f};
const Placement kSlope{{60, 0, 50}, -10.0f};  // facing up the 10-degree slope
const Placement kRampRunUp{{12, 0, 20}, 0.0f};
// Open grass, clear of the road, the ice and the slope, for circles.
const Placement kField{{-130, 0, 100}, 0.0f};
const Placement kRoof{{0, 0, 0}, 0.0f, 180.0f};
// The slalom's sine steering carries the truck several metres right: start it left of
// the road's centre so it stays clear of the ramp.
const Placement kRoadLeft{{-10, 0, 0}, 0.0f};

constexpr float kTurnSpeedKmh = 40.0f;
constexpr float kTurnSteer = 0.3f;
constexpr float kSlalomSpeedKmh = 60.0f;
constexpr float kSlalomSteer = 0.2f;
constexpr float kSlalomPeriodS = 2.5f;
constexpr float kLaneChangeSpeedKmh = 70.0f;
constexpr float kLaneChangeSteer = 0.35f;
// The launch on ice: its first steps, and a rear slip change that counts as a jump.
constexpr std::size_t kLaunchSteps = 98;
constexpr float kSlipJump = 0.1f;
constexpr float kStraightSeconds = 20.0f;
constexpr float kLockGas = 0.15f;
constexpr float kLockSeconds = 20.0f;
// The lock circle's first seconds get it rolling; the radius is read after them.
constexpr float kLockSettleSeconds = 3.0f;
constexpr float kSkidpadSteer = 0.3f;
constexpr float kSkidpadFromKmh = 20.0f;
// The target climbs from 20 km/h by 2 km/h per second, so over 40 s it reaches 20 + 2 × 40 = 100
// km/h.
constexpr float kSkidpadRiseKmhPerS = 2.0f;
constexpr float kSkidpadSeconds = 40.0f;
constexpr float kStepSteerKmh = 80.0f;
constexpr float kStepSteer = 0.1f;
constexpr float kStepSteerHoldS = 3.0f;
// The gas fades out as the speed nears its target, so waiting for exactly 80 km/h could last for
// ever. At 78.5 km/h the gas is still 1.5 / 2 = 0.75.
constexpr float kStepSteerSpeedMarginKmh = 1.5f;
// The steady yaw rate is the mean of the step's last second.
constexpr float kSteadyWindowS = 1.0f;
// With the first two seconds set aside for settling, 60 s remain over which creep is measured.
constexpr float kParkSeconds = 62.0f;
constexpr float kParkSettleS = 2.0f;
// Roll per g is read only while the truck corners at least this hard.
constexpr float kRollMinLateralG = 0.1f;
// A body sliding more than this against its heading has spun out.
constexpr double kSpinOutDeg = 30.0;

// Only the gas is set; the other inputs keep the defaults of DriverInputs.
DriverInputs gas() {
    DriverInputs in;
    in.gas = 1.0f;
    return in;
}

DriverInputs brake() {
    DriverInputs in;
    in.brake = 1.0f;
    return in;
}

// Height is left out, so suspension travel or a bump does not lengthen a measured path.
float horizontalDistance(engine::Vec3 a, engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Wheels 2 and 3 are the rear pair. The slip is averaged with its sign, so opposite slips cancel,
// and an empty run gives 0.
double meanRearForwardSlip(const Telemetry& t) {
    double sum = 0.0;
    for (const Sample& s : t.samples) sum += 0.5 * (s.forwardSlip[2] + s.forwardSlip[3]);
    return t.samples.empty() ? 0.0 : sum / static_cast<double>(t.samples.size());
}

/// How unsteady traction control leaves the launch: the steps of the first `steps` whose
/// rear slip changes by more than 0.1, and the largest change of rear motor torque.
void launchChatter(const Telemetry& t, std::size_t steps, double& slipJumps, double& torqueJump) {
    slipJumps = 0.0;
    torqueJump = 0.0;
    // Starts at 1 because a step is compared with the one before it: 98 steps give 97 pairs. A
    // shorter run uses what it has.
    for (std::size_t i = 1; i < std::min(steps, t.samples.size()); ++i) {
        const Sample& a = t.samples[i - 1];
        const Sample& b = t.samples[i];
        bool jumped = false;
        // A step counts once even when both rear wheels jump in it, while the torque jump keeps
        // the larger of the two wheels' changes.
        for (int w = 2; w < 4; ++w) {
            jumped = jumped || std::abs(b.forwardSlip[w] - a.forwardSlip[w]) > kSlipJump;
            torqueJump = std::max(
                torqueJump, static_cast<double>(std::abs(b.motorTorque[w] - a.motorTorque[w])));
        }
        slipJumps += jumped ? 1.0 : 0.0;
    }
}

bool anyTcs(const Telemetry& t) {
    return std::any_of(t.samples.begin(), t.samples.end(),
                       [](const Sample& s) { return s.tcs[2] || s.tcs[3]; });
}

Summary accel(const TruckLab& lab, float maxspeed, Telemetry& t, std::string& error, bool& ok) {
    auto run = lab.run(
        kRoad, 60.0f, [](float, const Sample&) { return gas(); }, {}, error);
    // This assigns ok and tests it in one go. An empty Summary alone does not signal failure;
    // runProfile looks at ok, so a profile must set it on every path. The telemetry is moved out
    // only after this check.
    if (!(ok = run.has_value())) return {};
    t = std::move(*run);
    return basicFigures(t, maxspeed);
}

// Full gas to 100 km/h, then full brake to a standstill. brakeFrom ties the parts together: the
// controls set it, the stop test waits for it and the figures below start from it. A negative
// value means 100 km/h has not been reached yet.
Summary brakeTest(const TruckLab& lab, float maxspeed, Telemetry& t, std::string& error, bool& ok) {
    float brakeFrom = -1.0f;
    auto controls = [&brakeFrom](float time, const Sample& last) {
        // Set once and then kept, so the brake stays on after the speed has dropped below 100 km/h
        // again.
        if (brakeFrom < 0.0f && last.speedKmh >= kHundred) brakeFrom = time;
        return brakeFrom < 0.0f ? gas() : brake();
    };
    auto stopped = [&brakeFrom](const Sample& s) {
        // Anything up to 0.05 m/s forward counts as stopped, rolling backwards included. The test
        // is off until braking has lasted 0.1 s, otherwise the standing start would end the run at
        // once.
        return brakeFrom >= 0.0f && s.t > brakeFrom + 0.1f && s.forwardVelocity <= 0.05f;
    };
    auto run = lab.run(kRoad, 90.0f, controls, stopped, error);
    if (!(ok = run.has_value())) return {};
    t = std::move(*run);
    Summary out = basicFigures(t, maxspeed);
    double distance = kNotMeasured;
    bool abs = false;
    double maxSlip = 0.0;
    const Sample* start = nullptr;
    for (const Sample& s : t.samples) {
        // If the truck never reached 100 km/h every sample is skipped, start stays null and the
        // distance stays unmeasured.
        if (brakeFrom < 0.0f || s.t < brakeFrom) continue;
        if (!start) start = &s;
        for (int i = 0; i < 4; ++i) {
            abs = abs || s.abs[i];
            maxSlip = std::max(maxSlip, static_cast<double>(std::abs(s.forwardSlip[i])));
        }
    }
    // A run that hits its 90 s limit while still rolling has no stopping distance; reporting the
    // part covered so far would make the brakes look better than they are.
    if (start && !t.samples.empty() && t.samples.back().forwardVelocity <= 0.05f)
        distance = horizontalDistance(t.samples.back().position, start->position);
    // basicFigures has already put a blank under this name; runProfile overwrites it with this
    // later value.
    out.emplace_back("brake_100_to_0_m", distance);
    out.emplace_back("abs_engaged", abs ? 1.0 : 0.0);
    out.emplace_back("max_abs_forward_slip_braking", maxSlip);
    return out;
}

// Holds the full brake from standstill for 6 s, then leaves all inputs at their defaults for the
// last 3 s, to see whether and when the direction turns to -1.
Summary reverse(const TruckLab& lab, float maxspeed, Telemetry& t, std::string& error, bool& ok) {
    auto controls = [](float time, const Sample&) {
        return time < 6.0f ? brake() : DriverInputs{};
    };
    auto run = lab.run(kRoad, 9.0f, controls, {}, error);
    if (!(ok = run.has_value())) return {};
    t = std::move(*run);
    Summary out = basicFigures(t, maxspeed);
    double reverseAt = kNotMeasured;
    // Starting from zero means a truck that never rolls backwards reports 0, not its lowest
    // forward speed.
    double slowest = 0.0;
    for (const Sample& s : t.samples) {
        // The isnan test keeps the first moment of reverse; later samples with direction -1 leave
        // it alone.
        if (std::isnan(reverseAt) && s.direction == -1) reverseAt = s.t;
        slowest = std::min(slowest, static_cast<double>(s.forwardVelocity));
    }
    out.emplace_back("reverse_engaged_s", reverseAt);
    out.emplace_back("min_forward_velocity_ms", slowest);
    out.emplace_back("final_direction", t.samples.empty() ? 0.0 : t.samples.back().direction);
    return out;
}

// Parks on the slope with the handbrake alone and measures how far the truck has moved by the end.
Summary slope(const TruckLab& lab, float maxspeed, Telemetry& t, std::string& error, bool& ok) {
    auto controls = [](float, const Sample&) {
        DriverInputs in;
        in.handbrake = 1.0f;
        return in;
    };
    auto run = lab.run(kSlope, 62.0f, controls, {}, error);
    if (!(ok = run.has_value())) return {};
    t = std::move(*run);
    Summary out = basicFigures(t, maxspeed);
    double creep = kNotMeasured;
    // The reference is the first sample at 2 s or later, so the truck's drop onto its springs is
    // not counted as creep.
    const auto settled = std::find_if(t.samples.begin(), t.samples.end(),
                                      [](const Sample& s) { return s.t >= 2.0f; });
    if (settled != t.samples.end())
        creep = glm::length(t.samples.back().position - settled->position);
    out.emplace_back("slope_creep_m", creep);
    return out;
}

Summary ramp(const TruckLab& lab, float maxspeed, Telemetry& t, std::string& error, bool& ok) {
    auto run = lab.run(
        kRampRunUp, 20.0f, [](float, const Sample&) { return gas(); }, {}, error);
    if (!(ok = run.has_value())) return {};
    t = std::move(*run);
    Summary out = basicFigures(t, maxspeed);
    // Lower than any height in the world, so the first sample replaces it even when the truck is
    // below y = 0.
    double highest = -1e9;
    for (const Sample& s : t.samples)
        highest = std::max(highest, static_cast<double>(s.position.y));
    const bool inside = insideWorld(t);
    out.emplace_back("max_height_m", highest);
    // The run-up starts at z = 20, so passing means ending more than 140 m further on. The bool is
    // stored as 1 or 0.
    out.emplace_back("passed_ramp", !t.samples.empty() && t.samples.back().position.z > 160.0f);
    out.emplace_back("inside_world", inside ? 1.0 : 0.0);
    out.emplace_back("final_height_m",
                     t.samples.empty() ? kNotMeasured : t.samples.back().position.y);
    return out;
}

// Drives the same full-gas launch on ice twice, with the lab's own options and with TCS=false
// added, and reports both side by side. The error text and ok are shared, so either run failing
// fails the profile.
Summary tcs(const TruckLab& lab, float maxspeed, Telemetry& t, std::string& error, bool& ok) {
    auto drive = [&](const TruckLab& which) {
        return which.run(
            kIce, 6.0f, [](float, const Sample&) { return gas(); }, {}, error);
    };
    auto on = drive(lab);
    if (!(ok = on.has_value())) return {};
    // A copy, so the caller's lab keeps its options for later profiles.
    LabOptions offOptions = lab.options();
    offOptions.sets.push_back("TCS=false");
    auto off = drive(TruckLab(offOptions));
    if (!(ok = off.has_value())) return {};
    // The caller receives the telemetry of the first run, and the basic figures describe that run
    // too. The second run survives only in the tcs_off figures.
    t = std::move(*on);
    Summary out = basicFigures(t, maxspeed);
    out.emplace_back("tcs_on_rear_forward_slip", meanRearForwardSlip(t));
    out.emplace_back("tcs_off_rear_forward_slip", meanRearForwardSlip(*off));
    out.emplace_back("tcs_engaged", anyTcs(t) ? 1.0 : 0.0);
    double slipJumps = 0.0;
    double torqueJump = 0.0;
    launchChatter(t, kLaunchSteps, slipJumps, torqueJump);
    out.emplace_back("tcs_slip_jumps", slipJumps);
    out.emplace_back("tcs_max_torque_step_nm", torqueJump);
    out.emplace_back("tcs_on_speed_kmh", t.samples.empty() ? 0.0 : t.samples.back().speedKmh);
    out.emplace_back("tcs_off_speed_kmh",
                     off->samples.empty() ? 0.0 : off->samples.back().speedKmh);
    return out;
}

/// Gas to hold `kmh`, and the steering `steer(t)` once it is reached.
TruckLab::Controls atSpeed(float kmh, std::function<float(float)> steer, float& steerFrom) {
    // steerFrom is held by reference, so the caller's variable must outlive the returned controls
    // and must start negative. It also tells the caller afterwards when steering began.
    return [kmh, steer = std::move(steer), &steerFrom](float t, const Sample& last) {
        DriverInputs in;
        // Gas falls in a straight line over the last 5 km/h: for a 40 km/h target, 38 km/h gives
        // 0.4, and 35 or less gives full gas. Above the target the truck only coasts; the brake is
        // not used.
        in.gas = engine::clampf((kmh - last.speedKmh) / 5.0f, 0.0f, 1.0f);
        // Steering starts 1 km/h early because the gas reaches zero at the target itself, which
        // drag may keep the truck from reaching.
        if (steerFrom < 0.0f && last.speedKmh >= kmh - 1.0f) steerFrom = t;
        // The steering function gets the time since steering began, so its pattern starts at 0
        // however long the run-up took.
        if (steerFrom >= 0.0f) in.steer = steer(t - steerFrom);
        return in;
    };
}

/// Figures of a steered drive from `from` (s) on: lean, yaw, slide and ESP.
void handlingFigures(const Telemetry& t, float from, float wheelbase, Summary& out) {
    double roll = 0.0;
    double lateral = 0.0;  // most lateral g
    double overshoot = 0.0;
    double slide = 0.0;
    int esp = 0;
    int under = 0;
    int over = 0;
    int named = 0;   // frames ESP braked a wheel it names
    int others = 0;  // frames a wheel it does not name was braked with the pedal up
    for (const Sample& s : t.samples) {
        // A negative start means the speed was never reached. No sample is then counted, and the
        // maxima and frame counts stay 0.
        if (from < 0.0f || s.t < from) continue;
        roll = std::max(roll, static_cast<double>(std::abs(s.rollDeg)));
        lateral = std::max(lateral, static_cast<double>(s.lateralG));
        // Yaw beyond what the wheels' angle gives a truck rolling without sliding.
        const float reference =
            s.forwardVelocity * std::tan(s.steerDeg * engine::kDegToRad) / wheelbase;
        // At 10 m/s with 5 degrees of steer and a 3 m wheelbase the reference is 10 × 0.0875 / 3 =
        // 0.29 rad/s, so a yaw rate of 0.40 overshoots by 0.11. Absolute values treat left and
        // right alike, and a truck that turns less than the reference leaves the figure at 0.
        overshoot =
            std::max(overshoot, static_cast<double>(std::abs(s.yawRate) - std::abs(reference)));
        slide = std::max(slide, static_cast<double>(s.slideDeg));
        esp += s.espAct ? 1 : 0;
        under += s.underSteering ? 1 : 0;
        over += s.overSteering ? 1 : 0;
        // Wheels 0 and 1 are the front pair, 2 and 3 the rear. atSpeed leaves the pedal and
        // handbrake alone, so brake torque here does not come from the driver.
        const bool front = s.brakeTorque[0] > 0.0f || s.brakeTorque[1] > 0.0f;
        const bool rear = s.brakeTorque[2] > 0.0f || s.brakeTorque[3] > 0.0f;
        // Understeer names the front axle and oversteer the rear. One step can raise both counts:
        // with only understeer flagged and both axles braked, the front adds to named and the rear
        // to others.
        if ((s.underSteering && front) || (s.overSteering && rear)) ++named;
        if ((!s.underSteering && front) || (!s.overSteering && rear)) ++others;
    }
    out.emplace_back("max_roll_deg", roll);
    out.emplace_back("max_lateral_g", lateral);
    // Lean against cornering, read at their peaks (the lean lags a quick swerve, so the
    // steady turn gives the truest figure).
    out.emplace_back("roll_deg_per_g", lateral >= kRollMinLateralG ? roll / lateral : kNotMeasured);
    out.emplace_back("yaw_rate_overshoot", overshoot);
    out.emplace_back("max_slide_deg", slide);
    out.emplace_back("spun_out", slide > kSpinOutDeg ? 1.0 : 0.0);
    out.emplace_back("esp_active_frames", esp);
    out.emplace_back("esp_understeer_frames", under);
    out.emplace_back("esp_oversteer_frames", over);
    out.emplace_back("esp_braked_named_frames", named);
    out.emplace_back("esp_braked_other_frames", others);
}

Summary steered(const TruckLab& lab, float maxspeed, Telemetry& t, std::string& error, bool& ok,
                const Placement& where, float kmh, float seconds,
                std::function<float(float)> steer) {
    // Asked for before the drive, so a lab that cannot give a wheelbase fails without spending a
    // whole run.
    const std::optional<float> wheelbase = lab.wheelbase(error);
    if (!(ok = wheelbase.has_value())) return {};
    // Filled in by the controls during the run. It is reported below as steer_from_s, where -1
    // says the truck never got up to speed.
    float from = -1.0f;
    auto run = lab.run(where, seconds, atSpeed(kmh, std::move(steer), from), {}, error);
    if (!(ok = run.has_value())) return {};
    t = std::move(*run);
    Summary out = basicFigures(t, maxspeed);
    out.emplace_back("steer_from_s", from);
    handlingFigures(t, from, *wheelbase, out);
    return out;
}

Summary turn(const TruckLab& lab, float maxspeed, Telemetry& t, std::string& error, bool& ok) {
    return steered(lab, maxspeed, t, error, ok, kField, kTurnSpeedKmh, 25.0f,
                   [](float) { return kTurnSteer; });
}

Summary slalom(const TruckLab& lab, float maxspeed, Telemetry& t, std::string& error, bool& ok) {
    return steered(lab, maxspeed, t, error, ok, kRoadLeft, kSlalomSpeedKmh, 30.0f, [](float s) {
        // Four periods of 2.5 s make 10 s of weaving, then the wheel is held straight. The sine
        // starts at 0, so there is no jolt when steering begins, and first peaks at 0.2 after
        // 0.625 s.
        return s < 4.0f * kSlalomPeriodS
                   ? kSlalomSteer * std::sin(2.0f * engine::kPi * s / kSlalomPeriodS)
                   : 0.0f;
    });
}

Summary laneChange(const TruckLab& lab, float maxspeed, Telemetry& t, std::string& error,
                   bool& ok) {
    // Out, back across, and straight again, each swing a fraction of a second.
    return steered(lab, maxspeed, t, error, ok, kRoad, kLaneChangeSpeedKmh, 25.0f, [](float s) {
        // The swings last 0.6 s, 1.2 s and 0.6 s at the same strength, so right and left steering
        // time balance out and the truck should end up heading roughly as before.
        if (s < 0.6f) return kLaneChangeSteer;
        if (s < 1.8f) return -kLaneChangeSteer;
        if (s < 2.4f) return kLaneChangeSteer;
        return 0.0f;
    });
}

DriverInputs handbrake() {
    DriverInputs in;
    in.handbrake = 1.0f;
    return in;
}

// Full gas with the steering input untouched, so any sideways drift or turn comes from the truck
// itself.
Summary straight(const TruckLab& lab, float maxspeed, Telemetry& t, std::string& error, bool& ok) {
    // Nothing but the tyres steers: no helper, traction control or ESP.
    LabOptions bare = lab.options();
    for (const char* set :
         {"steeringHelper=false", "tractionHelper=false", "TCS=false", "ESP=false"})
        bare.sets.emplace_back(set);
    auto run = TruckLab(bare).run(
        kRoad, kStraightSeconds, [](float, const Sample&) { return gas(); }, {}, error);
    if (!(ok = run.has_value())) return {};
    t = std::move(*run);
    Summary out = basicFigures(t, maxspeed);
    double drift = kNotMeasured;
    double turned = kNotMeasured;
    double travelled = kNotMeasured;
    if (!t.samples.empty()) {
        // The truck starts at the origin heading along +z.
        const Sample& end = t.samples.back();
        // x and z can be read directly as drift and distance only because kRoad starts at the
        // origin with no heading offset.
        drift = end.position.x;
        travelled = end.position.z;
        turned = engine::deltaAngle(t.samples.front().headingDeg, end.headingDeg);
    }
    out.emplace_back("lateral_drift_m", drift);
    out.emplace_back("heading_change_deg", turned);
    out.emplace_back("distance_m", travelled);
    return out;
}

// Circles at full steering lock and light gas, then compares the radius driven with the one that
// geometry alone would give.
Summary lock(const TruckLab& lab, float maxspeed, Telemetry& t, std::string& error, bool& ok) {
    const std::optional<float> wheelbase = lab.wheelbase(error);
    if (!(ok = wheelbase.has_value())) return {};
    auto run = lab.run(
        kRoad, kLockSeconds,
        [](float, const Sample&) {
            DriverInputs in;
            in.gas = kLockGas;
            in.steer = 1.0f;
            return in;
        },
        {}, error);
    if (!(ok = run.has_value())) return {};
    t = std::move(*run);
    Summary out = basicFigures(t, maxspeed);
    double path = 0.0;
    double arc = 0.0;     // rear axle's path after the settling seconds, m
    double turned = 0.0;  // heading change over the same, degrees
    double steer = 0.0;
    int counted = 0;
    for (std::size_t i = 1; i < t.samples.size(); ++i) {
        const Sample& a = t.samples[i - 1];
        const Sample& b = t.samples[i];
        path += horizontalDistance(a.position, b.position);
        // Sits after the path sum on purpose: path_length_m covers the whole run, while the radius
        // and mean steer leave out the first 3 s.
        if (a.t < kLockSettleSeconds) continue;
        // The rear axle is followed, not the body's own position, because the ideal radius below
        // is that of the rear axle.
        arc += horizontalDistance(a.rearAxle, b.rearAxle);
        // Adding up small step-by-step changes keeps full turns. Comparing only the first and last
        // headings would lose every complete circle.
        turned += engine::deltaAngle(a.headingDeg, b.headingDeg);
        steer += std::abs(b.steerDeg);
        ++counted;
    }
    const double radians = std::abs(turned) * engine::kDegToRad;
    // The mean steer feeds the ideal radius: 40 degrees and a 3 m wheelbase give 3 / 0.839 = 3.6
    // m. At 0.1 degrees or less the figure is left blank, since the tangent nears zero.
    const double meanSteer = counted ? steer / counted : 0.0;
    out.emplace_back("path_length_m", path);
    // Radius is arc over angle: 60 m driven while turning 10 rad gives 6 m. A truck that turned
    // 0.1 rad (about 6 degrees) or less has no usable circle.
    out.emplace_back("turn_radius_m", radians > 0.1 ? arc / radians : kNotMeasured);
    // The rear axle's circle when no tyre slips: wheelbase / tan(steer angle).
    out.emplace_back(
        "turn_radius_ideal_m",
        meanSteer > 0.1 ? *wheelbase / std::tan(meanSteer * engine::kDegToRad) : kNotMeasured);
    return out;
}

Summary skidpad(const TruckLab& lab, float maxspeed, Telemetry& t, std::string& error, bool& ok) {
    // Round and round at a fixed steer, a little faster every second, until it lets go.
    auto controls = [](float time, const Sample& last) {
        DriverInputs in;
        const float target = kSkidpadFromKmh + kSkidpadRiseKmhPerS * time;
        // The same 5 km/h fade as in atSpeed, but the target moves and the steering is on from the
        // first step.
        in.gas = engine::clampf((target - last.speedKmh) / 5.0f, 0.0f, 1.0f);
        in.steer = kSkidpadSteer;
        return in;
    };
    auto run = lab.run(kField, kSkidpadSeconds, controls, {}, error);
    if (!(ok = run.has_value())) return {};
    t = std::move(*run);
    Summary out = basicFigures(t, maxspeed);
    double g = 0.0;
    // The highest cornering force of the whole run is kept, so it does not matter at which speed
    // the tyres gave way.
    for (const Sample& s : t.samples) g = std::max(g, static_cast<double>(s.lateralG));
    out.emplace_back("max_lateral_g", g);
    out.emplace_back("inside_world", insideWorld(t) ? 1.0 : 0.0);
    return out;
}

// Reaches 80 km/h in a straight line, turns the wheel in one step and holds it for 3 s, to compare
// the first yaw peak with the rate the truck settles at.
Summary stepSteer(const TruckLab& lab, float maxspeed, Telemetry& t, std::string& error, bool& ok) {
    float from = -1.0f;
    // Speed held firmly, so the step comes at the same speed at every step length.
    auto controls = [&from](float time, const Sample& last) {
        DriverInputs in;
        // The gas fades over 2 km/h where the other profiles use 5, which holds the speed closer:
        // 79 km/h still gives 0.5.
        in.gas = engine::clampf((kStepSteerKmh - last.speedKmh) / 2.0f, 0.0f, 1.0f);
        if (from < 0.0f && last.speedKmh >= kStepSteerKmh - kStepSteerSpeedMarginKmh) from = time;
        if (from >= 0.0f) in.steer = kStepSteer;
        return in;
    };
    auto run = lab.run(
        kField, 60.0f, controls,
        [&from](const Sample& s) { return from >= 0.0f && s.t >= from + kStepSteerHoldS; }, error);
    if (!(ok = run.has_value())) return {};
    t = std::move(*run);
    Summary out = basicFigures(t, maxspeed);
    double peak = 0.0;
    double steady = 0.0;
    int n = 0;
    for (const Sample& s : t.samples) {
        if (from < 0.0f || s.t < from) continue;
        peak = std::max(peak, static_cast<double>(std::abs(s.yawRate)));
        // With a 3 s hold and a 1 s window, the mean takes the samples from 2 s after the step
        // onwards, while the peak takes all of them from the step on.
        if (s.t >= from + kStepSteerHoldS - kSteadyWindowS) {
            steady += std::abs(s.yawRate);
            ++n;
        }
    }
    out.emplace_back("steer_from_s", from);
    // Without a step the peak would be a misleading 0, so it is reported as not measured.
    out.emplace_back("yaw_rate_peak", from >= 0.0f ? peak : kNotMeasured);
    out.emplace_back("yaw_rate_steady", n ? steady / n : kNotMeasured);
    return out;
}

/// How far a parked truck moves after settling, and how much its wheel loads still
/// change from one sample to the next (a share of the mean load).
void parkedFigures(const Telemetry& t, double& creep, double& spread) {
    creep = kNotMeasured;
    spread = kNotMeasured;
    const auto settled = std::find_if(t.samples.begin(), t.samples.end(),
                                      [](const Sample& s) { return s.t >= kParkSettleS; });
    // A run that ended before settling leaves both results as not measured.
    if (settled == t.samples.end()) return;
    creep = glm::length(t.samples.back().position - settled->position);
    double worst = 0.0;
    double sum = 0.0;
    int n = 0;
    // Starts one past the settled sample so that looking one back stays within the settled part.
    for (auto it = std::next(settled); it != t.samples.end(); ++it) {
        for (int i = 0; i < 4; ++i) {
            worst = std::max(worst, static_cast<double>(std::abs(it->load[i] - (it - 1)->load[i])));
            sum += it->load[i];
            ++n;
        }
    }
    // Worst single-wheel change over the mean wheel load: a change of 50 N against a mean of 5000
    // N gives 0.01. With one settled sample there is no pair to compare, and the figure stays
    // blank.
    spread = n && sum > 0.0 ? worst / (sum / n) : kNotMeasured;
}

// Parks twice with the handbrake on, on the flat and on the slope. Both runs must succeed.
Summary park(const TruckLab& lab, float maxspeed, Telemetry& t, std::string& error, bool& ok) {
    auto held = [](float, const Sample&) { return handbrake(); };
    auto flat = lab.run(kRoad, kParkSeconds, held, {}, error);
    if (!(ok = flat.has_value())) return {};
    auto slope = lab.run(kSlope, kParkSeconds, held, {}, error);
    if (!(ok = slope.has_value())) return {};
    double flatCreep = 0.0, flatSpread = 0.0, slopeCreep = 0.0, slopeSpread = 0.0;
    parkedFigures(*flat, flatCreep, flatSpread);
    parkedFigures(*slope, slopeCreep, slopeSpread);
    // Only the slope run is handed to the caller, and the basic figures describe it. Its parked
    // figures are taken before this move empties it.
    t = std::move(*slope);
    Summary out = basicFigures(t, maxspeed);
    out.emplace_back("creep_m", std::max(flatCreep, slopeCreep));
    out.emplace_back("creep_flat_m", flatCreep);
    out.emplace_back("creep_slope_m", slopeCreep);
    // Loads settle on the flat; on the slope a truck too heavy for its brakes rolls away.
    out.emplace_back("load_spread", flatSpread);
    out.emplace_back("load_spread_slope", slopeSpread);
    // Replaces the basic figure of the same name, which covers the slope run only; here t is the
    // slope run, so both have to be finite.
    out.emplace_back("finite", flat->finite && t.finite ? 1.0 : 0.0);
    return out;
}

// Leaves the truck on its roof without any input and looks for the moment it is put back on its
// wheels.
Summary roof(const TruckLab& lab, float maxspeed, Telemetry& t, std::string& error, bool& ok) {
    auto run = lab.run(
        kRoof, 6.0f, [](float, const Sample&) { return DriverInputs{}; }, {}, error);
    if (!(ok = run.has_value())) return {};
    t = std::move(*run);
    Summary out = basicFigures(t, maxspeed);
    double at = kNotMeasured;
    double lift = kNotMeasured;
    double turned = kNotMeasured;
    for (std::size_t i = 1; i < t.samples.size(); ++i) {
        const Sample& before = t.samples[i - 1];
        const Sample& after = t.samples[i];
        // A reset shows as a jump between two neighbouring samples, from upside down to within
        // about 8 degrees of upright (upY above 0.99). A truck that rolls over gradually does not
        // match.
        if (before.upY < 0.0f && after.upY > 0.99f) {
            at = after.t;
            // Lift and heading change are taken across that single step, so they show what the
            // reset did and not the later drop onto the wheels.
            lift = after.position.y - before.position.y;
            turned = std::abs(engine::deltaAngle(before.headingDeg, after.headingDeg));
            break;
        }
    }
    out.emplace_back("reset_after_s", at);
    out.emplace_back("reset_lift_m", lift);
    out.emplace_back("reset_heading_change_deg", turned);
    out.emplace_back("upright_at_end", !t.samples.empty() && t.samples.back().upY > 0.99f);
    return out;
}

}  // namespace

// A NaN position fails these comparisons and counts as outside. A run without samples counts as
// inside, because all_of is true for an empty range.
bool insideWorld(const Telemetry& t) {
    return std::all_of(t.samples.begin(), t.samples.end(), [](const Sample& s) {
        return std::abs(s.position.x) < 1e4f && std::abs(s.position.z) < 1e4f &&
               s.position.y > -10.0f && s.position.y < 1e3f;
    });
}

const char* const kProfileNames =
    "accel, brake, reverse, slope, ramp, tcs, turn, slalom, lane-change, roof, straight, lock, "
    "skidpad, step-steer, park";

// Figures common to all profiles. The braking and creep entries are blanks that hold a place in
// the order until a profile supplies its own value.
Summary basicFigures(const Telemetry& t, float maxspeedKmh) {
    double zeroTo100 = kNotMeasured;
    double top = 0.0;
    double maxSideways = 0.0;
    int up = 0;
    int down = 0;
    // Starting from the first sample's gear keeps the gear the truck begins in from counting as a
    // shift.
    int gear = t.samples.empty() ? 0 : t.samples.front().gear;
    for (const Sample& s : t.samples) {
        if (std::isnan(zeroTo100) && s.speedKmh >= kHundred) zeroTo100 = s.t;
        top = std::max(top, static_cast<double>(s.speedKmh));
        for (float v : s.sidewaysSlip)
            maxSideways = std::max(maxSideways, static_cast<double>(std::abs(v)));
        // Counts changes, not gears passed: going from 2 to 4 between two samples is one upshift.
        if (s.gear > gear) ++up;
        if (s.gear < gear) ++down;
        gear = s.gear;
    }
    return {{"maxspeed_kmh", maxspeedKmh},
            {"zero_to_100_s", zeroTo100},
            {"top_speed_kmh", top},
            {"brake_100_to_0_m", kNotMeasured},
            {"slope_creep_m", kNotMeasured},
            {"upshifts", up},
            {"downshifts", down},
            {"max_abs_sideways_slip", maxSideways},
            {"finite", t.finite ? 1.0 : 0.0}};
}

std::optional<Summary> runProfile(const TruckLab& lab, const std::string& profile,
                                  Telemetry& telemetry, std::string& error) {
    // Read before the name is looked up, so when this fails its error is returned even for an
    // unknown profile.
    const std::optional<float> maxspeed = lab.maxspeed(error);
    if (!maxspeed) return std::nullopt;
    using Profile = Summary (*)(const TruckLab&, float, Telemetry&, std::string&, bool&);
    const std::pair<const char*, Profile> profiles[] = {
        {"accel", accel},
        {"brake", brakeTest},
        {"reverse", reverse},
        {"slope", slope},
        {"ramp", ramp},
        {"tcs", tcs},
        {"turn", turn},
        {"slalom", slalom},
        {"lane-change", laneChange},
        {"roof", roof},
        {"straight", straight},
        {"lock", lock},
        {"skidpad", skidpad},
        {"step-steer", stepSteer},
        {"park", park},
    };
    for (const auto& [name, fn] : profiles) {
        if (profile != name) continue;
        bool ok = false;
        Summary s = fn(lab, *maxspeed, telemetry, error, ok);
        if (!ok) return std::nullopt;
        // A later figure of the same name (measured by the profile) replaces the blank one.
        Summary merged;
        // Keeps the place of the first entry and the value of the last. For the brake profile,
        // brake_100_to_0_m stays fourth in the list but carries the measured distance.
        for (const auto& [key, value] : s) {
            // The init-capture gives the lambda its own reference, since C++17 does not let a
            // lambda capture a structured binding by name.
            auto it = std::find_if(merged.begin(), merged.end(),
                                   [&key = key](const auto& e) { return e.first == key; });
            if (it == merged.end())
                merged.emplace_back(key, value);
            else
                it->second = value;
        }
        return merged;
    }
    // Reached only when no name matched. The message lists the valid names from kProfileNames, so
    // a new profile has to be added there as well as to the table.
    error = "unknown profile '" + profile + "' (" + kProfileNames + ")";
    return std::nullopt;
}

}  // namespace lab
