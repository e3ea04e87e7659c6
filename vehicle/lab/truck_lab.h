#pragma once
// The truck lab: drives the sandbox truck headless through a driving profile and
// records telemetry every physics step. `truck-lab` prints it; the acceptance
// tests read the same figures.
//
// Every run starts a fresh engine, so the same inputs give the same telemetry.

#include <array>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"

class VHX_CarControllerV3;

namespace lab {

/// What the driver does, each 0 to 1 (steer −1 to 1); boost is the boost key held.
struct DriverInputs {
    float gas = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    float handbrake = 0.0f;
    float boost = 0.0f;
};

/// Inputs from time `t` (s) on, until the next row.
struct InputRow {
    float t = 0.0f;
    DriverInputs inputs;
};

struct Sample {
    float t = 0.0f;
    float speedKmh = 0.0f;
    float rpm = 0.0f;
    int gear = 0;
    int direction = 0;
    float clutch = 0.0f;
    std::array<float, 4> forwardSlip{};  // FL, FR, RL, RR
    std::array<float, 4> sidewaysSlip{};
    std::array<bool, 4> abs{};
    std::array<bool, 4> tcs{};
    engine::Vec3 position{0.0f};
    float forwardVelocity = 0.0f;  // m/s along the truck's heading
    engine::Vec3 velocity{0.0f};   // m/s, world
    float rollDeg = 0.0f;          // body lean about its heading, positive right side down
    float upY = 1.0f;              // world height of the body's up axis (−1 on its roof)
    float headingDeg = 0.0f;       // 0 to 360 about world up
    float yawRate = 0.0f;          // rad/s about the body's up axis, positive turning right
    float slideDeg = 0.0f;         // between heading and horizontal velocity (0 when slow)
    float steerDeg = 0.0f;         // the front-left wheel's steer angle
    bool underSteering = false;
    bool overSteering = false;
    bool espAct = false;
    float frontSlip = 0.0f;  // the ESP check's sums of sideways slip
    float rearSlip = 0.0f;
    std::array<float, 4> brakeTorque{};  // N·m each wheel was given this step
    std::array<float, 4> load{};         // N of suspension load, 0 in the air
    std::array<float, 4> motorTorque{};  // N·m each wheel was given this step
    engine::Vec3 rearAxle{0.0f};         // the middle of the rear wheels, world
    float lateralG = 0.0f;               // centripetal acceleration (speed × yaw rate) / g
};

struct Telemetry {
    std::vector<Sample> samples;
    bool finite = true;  // no NaN or infinity anywhere
};

/// Where a run starts and how long it lasts.
struct Placement {
    engine::Vec3 at{0.0f};  // x and z; the truck is set on the ground below
    float pitchDegrees = 0.0f;
    /// About the heading; 180 sets the truck on its roof at rest.
    float rollDegrees = 0.0f;
};

struct LabOptions {
    std::filesystem::path contentDir;
    /// "field=value" for the truck's VHX_CarControllerV3, or "Component.field=value".
    std::vector<std::string> sets;
    /// s per physics step; 0 keeps the settings' step.
    float fixedDt = 0.0f;
    /// s per frame: the lab steps the engine by this much and reads the driver each time.
    float frameDt = 0.02f;
    /// Solve the wheels in the opposite order to the scene's (the answer must not change).
    bool reverseWheels = false;
};

/// One drive: the truck placed, then `controls(t)` each step until `seconds` or `done`.
class TruckLab {
public:
    explicit TruckLab(LabOptions options) : options_(std::move(options)) {}

    /// Runs the rows of an input file (from the first row's t to the last's + 1 s).
    std::optional<Telemetry> runInputs(const std::vector<InputRow>& rows, const Placement& where,
                                       std::string& error) const;

    /// What the driver does at time t, knowing the last sample.
    using Controls = std::function<DriverInputs(float t, const Sample& last)>;
    /// Whether the drive is over after this sample.
    using Done = std::function<bool(const Sample& last)>;
    /// Reaches into the truck before step `t` (tests that move it by hand).
    using Tweak = std::function<void(float t, VHX_CarControllerV3& car)>;
    std::optional<Telemetry> run(const Placement& where, float seconds, const Controls& controls,
                                 const Done& done, std::string& error,
                                 const Tweak& tweak = {}) const;
    /// Front to rear axle, m.
    std::optional<float> wheelbase(std::string& error) const;

    /// The truck's `maxspeed` under the options' sets.
    std::optional<float> maxspeed(std::string& error) const;
    const LabOptions& options() const { return options_; }

private:
    LabOptions options_;
};

/// Reads "t,gas,brake,steer,handbrake,boost" rows (a header line is skipped).
std::optional<std::vector<InputRow>> readInputCsv(const std::filesystem::path& file,
                                                  std::string& error);
void writeCsv(const Telemetry& telemetry, std::ostream& out);

/// The summary of one profile: name: value pairs in print order.
using Summary = std::vector<std::pair<std::string, double>>;

/// The profiles runProfile knows, in the order `truck-lab --help` lists them.
extern const char* const kProfileNames;

/// Runs a named profile (see kProfileNames); telemetry of the main drive goes to `telemetry`.
std::optional<Summary> runProfile(const TruckLab& lab, const std::string& profile,
                                  Telemetry& telemetry, std::string& error);
/// Whether the truck stayed within the world's bounds (not fallen off, not flung away).
bool insideWorld(const Telemetry& telemetry);
/// Figures every drive has: speeds, shifts, slips.
Summary basicFigures(const Telemetry& telemetry, float maxspeedKmh);

}  // namespace lab
