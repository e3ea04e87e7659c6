// The truck lab's driving profiles and the figures each reports.

#include <algorithm>
#include <cmath>
#include <limits>

#include "vehicle/lab/truck_lab.h"

namespace lab {

namespace {

constexpr double kNotMeasured = std::numeric_limits<double>::quiet_NaN();
constexpr float kHundred = 100.0f;  // km/h

// Where each profile starts in the sandbox (x, z) and how the truck is pitched.
const Placement kRoad{{0, 0, 0}, 0.0f};
const Placement kIce{{-60, 0, 10}, 0.0f};
const Placement kSlope{{60, 0, 50}, -10.0f};  // facing up the 10-degree slope
const Placement kRampRunUp{{12, 0, 20}, 0.0f};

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

float horizontalDistance(engine::Vec3 a, engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

double meanRearForwardSlip(const Telemetry& t) {
    double sum = 0.0;
    for (const Sample& s : t.samples) sum += 0.5 * (s.forwardSlip[2] + s.forwardSlip[3]);
    return t.samples.empty() ? 0.0 : sum / static_cast<double>(t.samples.size());
}

bool anyTcs(const Telemetry& t) {
    return std::any_of(t.samples.begin(), t.samples.end(),
                       [](const Sample& s) { return s.tcs[2] || s.tcs[3]; });
}

Summary accel(const TruckLab& lab, float maxspeed, Telemetry& t, std::string& error, bool& ok) {
    auto run = lab.run(
        kRoad, 60.0f, [](float, const Sample&) { return gas(); }, {}, error);
    if (!(ok = run.has_value())) return {};
    t = std::move(*run);
    return basicFigures(t, maxspeed);
}

Summary brakeTest(const TruckLab& lab, float maxspeed, Telemetry& t, std::string& error, bool& ok) {
    float brakeFrom = -1.0f;
    auto controls = [&brakeFrom](float time, const Sample& last) {
        if (brakeFrom < 0.0f && last.speedKmh >= kHundred) brakeFrom = time;
        return brakeFrom < 0.0f ? gas() : brake();
    };
    auto stopped = [&brakeFrom](const Sample& s) {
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
        if (brakeFrom < 0.0f || s.t < brakeFrom) continue;
        if (!start) start = &s;
        for (int i = 0; i < 4; ++i) {
            abs = abs || s.abs[i];
            maxSlip = std::max(maxSlip, static_cast<double>(std::abs(s.forwardSlip[i])));
        }
    }
    if (start && !t.samples.empty() && t.samples.back().forwardVelocity <= 0.05f)
        distance = horizontalDistance(t.samples.back().position, start->position);
    out.emplace_back("brake_100_to_0_m", distance);
    out.emplace_back("abs_engaged", abs ? 1.0 : 0.0);
    out.emplace_back("max_abs_forward_slip_braking", maxSlip);
    return out;
}

Summary reverse(const TruckLab& lab, float maxspeed, Telemetry& t, std::string& error, bool& ok) {
    auto controls = [](float time, const Sample&) {
        return time < 6.0f ? brake() : DriverInputs{};
    };
    auto run = lab.run(kRoad, 9.0f, controls, {}, error);
    if (!(ok = run.has_value())) return {};
    t = std::move(*run);
    Summary out = basicFigures(t, maxspeed);
    double reverseAt = kNotMeasured;
    double slowest = 0.0;
    for (const Sample& s : t.samples) {
        if (std::isnan(reverseAt) && s.direction == -1) reverseAt = s.t;
        slowest = std::min(slowest, static_cast<double>(s.forwardVelocity));
    }
    out.emplace_back("reverse_engaged_s", reverseAt);
    out.emplace_back("min_forward_velocity_ms", slowest);
    out.emplace_back("final_direction", t.samples.empty() ? 0.0 : t.samples.back().direction);
    return out;
}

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
    double highest = -1e9;
    bool inside = true;
    for (const Sample& s : t.samples) {
        highest = std::max(highest, static_cast<double>(s.position.y));
        inside = inside && std::abs(s.position.x) < 1e4f && std::abs(s.position.z) < 1e4f &&
                 s.position.y > -10.0f && s.position.y < 1e3f;
    }
    out.emplace_back("max_height_m", highest);
    out.emplace_back("passed_ramp", !t.samples.empty() && t.samples.back().position.z > 160.0f);
    out.emplace_back("inside_world", inside ? 1.0 : 0.0);
    out.emplace_back("final_height_m",
                     t.samples.empty() ? kNotMeasured : t.samples.back().position.y);
    return out;
}

Summary tcs(const TruckLab& lab, float maxspeed, Telemetry& t, std::string& error, bool& ok) {
    auto drive = [&](const TruckLab& which) {
        return which.run(
            kIce, 6.0f, [](float, const Sample&) { return gas(); }, {}, error);
    };
    auto on = drive(lab);
    if (!(ok = on.has_value())) return {};
    LabOptions offOptions = lab.options();
    offOptions.sets.push_back("TCS=false");
    auto off = drive(TruckLab(offOptions));
    if (!(ok = off.has_value())) return {};
    t = std::move(*on);
    Summary out = basicFigures(t, maxspeed);
    out.emplace_back("tcs_on_rear_forward_slip", meanRearForwardSlip(t));
    out.emplace_back("tcs_off_rear_forward_slip", meanRearForwardSlip(*off));
    out.emplace_back("tcs_engaged", anyTcs(t) ? 1.0 : 0.0);
    out.emplace_back("tcs_on_speed_kmh", t.samples.empty() ? 0.0 : t.samples.back().speedKmh);
    out.emplace_back("tcs_off_speed_kmh",
                     off->samples.empty() ? 0.0 : off->samples.back().speedKmh);
    return out;
}

}  // namespace

Summary basicFigures(const Telemetry& t, float maxspeedKmh) {
    double zeroTo100 = kNotMeasured;
    double top = 0.0;
    double maxSideways = 0.0;
    int up = 0;
    int down = 0;
    int gear = t.samples.empty() ? 0 : t.samples.front().gear;
    for (const Sample& s : t.samples) {
        if (std::isnan(zeroTo100) && s.speedKmh >= kHundred) zeroTo100 = s.t;
        top = std::max(top, static_cast<double>(s.speedKmh));
        for (float v : s.sidewaysSlip)
            maxSideways = std::max(maxSideways, static_cast<double>(std::abs(v)));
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
    const std::optional<float> maxspeed = lab.maxspeed(error);
    if (!maxspeed) return std::nullopt;
    using Profile = Summary (*)(const TruckLab&, float, Telemetry&, std::string&, bool&);
    const std::pair<const char*, Profile> profiles[] = {
        {"accel", accel}, {"brake", brakeTest}, {"reverse", reverse},
        {"slope", slope}, {"ramp", ramp},       {"tcs", tcs},
    };
    for (const auto& [name, fn] : profiles) {
        if (profile != name) continue;
        bool ok = false;
        Summary s = fn(lab, *maxspeed, telemetry, error, ok);
        if (!ok) return std::nullopt;
        // A later figure of the same name (measured by the profile) replaces the blank one.
        Summary merged;
        for (const auto& [key, value] : s) {
            auto it = std::find_if(merged.begin(), merged.end(),
                                   [&key = key](const auto& e) { return e.first == key; });
            if (it == merged.end())
                merged.emplace_back(key, value);
            else
                it->second = value;
        }
        return merged;
    }
    error = "unknown profile '" + profile + "' (accel, brake, reverse, slope, ramp, tcs)";
    return std::nullopt;
}

}  // namespace lab
