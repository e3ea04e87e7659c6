/*
 * Starts a headless engine for every drive, sets the truck on the ground and then steps the engine
 * frame by frame, copying the truck's state into a Sample after each step. The loop in run is the
 * core: the controls see the previous sample, their answer goes into the engine's input, the
 * engine steps, and the new sample is tested and stored. runInputs wraps a list of timed rows as
 * such a control function, while maxspeed and wheelbase start a drive just to read one figure from
 * the tuned truck. Failures come back as an empty result with the reason in `error`.
 */
#include "vehicle/lab/truck_lab.h"

#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/headless/engine_host.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel/wheel_collider.h"
#include "engine/serialize/field_access.h"
#include "vehicle/car_controller.h"
#include "vehicle/vehicle_assets.h"
#include "vehicle/vehicle_components.h"
#include "vehicle/wheel_collider.h"

namespace lab {

namespace {

constexpr const char* kScene = "sandbox";
constexpr const char* kTruck = "Truck";
constexpr float kGravity = 9.81f;
constexpr float kRoofHeight = 1.12f;  // the sandbox truck's box top above its origin, m

// Tests the main motion figures and the wheel slips, not the whole Sample; run stops at the first
// sample that fails here.
bool finite(const Sample& s) {
    auto ok = [](float v) { return std::isfinite(v); };
    bool all = ok(s.speedKmh) && ok(s.rpm) && ok(s.clutch) && ok(s.position.x) &&
               ok(s.position.y) && ok(s.position.z) && ok(s.forwardVelocity);
    for (int i = 0; i < 4; ++i) all = all && ok(s.forwardSlip[i]) && ok(s.sidewaysSlip[i]);
    return all;
}

/// "field=value": JSON when it parses, else the text.
bool applySet(engine::GameObject& truck, const std::string& set, std::string& error) {
    const auto eq = set.find('=');
    if (eq == std::string::npos) {
        error = "--set wants field=value, got '" + set + "'";
        return false;
    }
    std::string field = set.substr(0, eq);
    // A bare name means the vehicle controller: "maxspeed=180.5" writes
    // VHX_CarControllerV3.maxspeed. Just the part before the first '=' is searched for a dot, so
    // the decimal point in the value does not matter.
    if (field.find('.') == std::string::npos) field = "VHX_CarControllerV3." + field;
    const std::string text = set.substr(eq + 1);
    // The false turns parse exceptions off, so bad JSON yields a discarded value instead of
    // throwing. "0.5" becomes a number and "true" a bool, while a bare word such as Simulator is
    // passed on as a string.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) value = text;
    if (engine::writeField(truck, field, value, error)) return true;
    error = "--set " + set + ": " + error;
    return false;
}

// Falls back to 0.02 for zero, negative, NaN or infinite values. run divides by the result, so it
// has to stay positive and finite.
double frameSeconds(const LabOptions& options) {
    return options.frameDt > 0.0f && std::isfinite(options.frameDt) ? options.frameDt : 0.02;
}

/// A body solves its wheels in the order they were enabled: enable them backwards.
void reverseWheelOrder(engine::GameObject& truck) {
    // Looks at direct children only. All wheels are switched off before the first is switched on
    // again, so wheels found as A, B, C, D are enabled as D, C, B, A.
    std::vector<engine::WheelCollider*> wheels;
    for (engine::Transform* child : truck.transform().children()) {
        if (auto* w = child->gameObject().getComponent<engine::WheelCollider>())
            wheels.push_back(w);
    }
    for (engine::WheelCollider* w : wheels) w->setEnabled(false);
    for (auto it = wheels.rbegin(); it != wheels.rend(); ++it) (*it)->setEnabled(true);
}

/// A fresh engine with the sandbox loaded and the truck tuned; nullptr with `error` set.
struct Drive {
    // Members are destroyed in reverse order of declaration, so this has to stay above `host` for
    // the engine to go first.
    VehicleAssets assets;  // outlives the host
    std::unique_ptr<engine::EngineHost> host;
    // Not owned: both point into the host's scene and are good only while the host lives.
    VHX_CarControllerV3* car = nullptr;
    engine::Rigidbody* body = nullptr;
};

std::unique_ptr<Drive> startDrive(const LabOptions& options, const Placement& where,
                                  std::string& error) {
    auto d = std::make_unique<Drive>();
    engine::HostOptions host;
    host.contentDir = options.contentDir;
    d->host = std::make_unique<engine::EngineHost>(host);
    // The Drive sits on the heap, so the address the callback uses stays the same when its owner
    // is returned.
    Drive* raw = d.get();
    const float fixedDt = options.fixedDt;
    // The step override comes after setUpVehicles, so the set-up cannot overwrite it, and before
    // the scene loads. If prepare fails, the || skips loading the scene.
    if (!d->host->prepare([raw, fixedDt](engine::EngineHost& h) {
            setUpVehicles(h.runtime(), h.options().contentDir, raw->assets);
            if (fixedDt > 0.0f) raw->assets.settings.fixedTimeStep = fixedDt;
        }) ||
        !d->host->loadStartScene(kScene)) {
        error = "the sandbox scene does not load (see the log)";
        return nullptr;
    }
    engine::Runtime& rt = d->host->runtime();
    engine::GameObject* truck = rt.find(kTruck);
    d->car = truck ? truck->getComponent<VHX_CarControllerV3>() : nullptr;
    d->body = truck ? truck->getComponent<engine::Rigidbody>() : nullptr;
    if (!d->car || !d->body) {
        error = "the sandbox has no truck with a vehicle controller and a rigid body";
        return nullptr;
    }
    // First pass, before the first step, so the truck's own set-up already runs with these values.
    // A field that cannot be written ends the start here.
    for (const std::string& set : options.sets) {
        if (!applySet(*truck, set, error)) return nullptr;
    }
    rt.step(frameSeconds(options));  // colliders join the world, the truck wakes
    if (options.reverseWheels) reverseWheelOrder(*truck);
    // Again after its set-up: the behaviour preset raises some values (anti-roll at least
    // 1000 in Simulator), and the lab's sets are what the tool was asked to drive with.
    for (const std::string& set : options.sets) {
        if (!applySet(*truck, set, error)) return nullptr;
    }
    // Set the truck on the ground below the placement, pitched as asked.
    engine::RayQuery down;
    down.origin = engine::Vec3(where.at.x, 200.0f, where.at.z);
    // Without this the ray could hit the truck itself when it already stands at this x and z, and
    // its roof would count as ground. A ray that hits nothing gives a ground height of 0.
    down.ignoreBody = d->body;
    engine::RaycastHit hit;
    const float groundY = d->host->physics().raycast(down, hit) ? hit.point.y : 0.0f;
    // Has to be read before setPosition below overwrites it. It serves as the height above ground,
    // so a scene height of 0.6 over ground at 3 puts a level truck at 3.6.
    const float rideHeight = truck->transform().position().y;  // as placed in the scene
    const engine::Quat pitch = engine::angleAxis(where.pitchDegrees, engine::Vec3(1, 0, 0));
    const engine::Quat roll = engine::angleAxis(where.rollDegrees, engine::Vec3(0, 0, 1));
    // The roll is applied first and the pitch second, so the truck rolls about its own length and
    // the rolled truck is then tilted to the slope.
    truck->transform().setRotation(pitch * roll);
    // A roll of 180 has a cosine of -1 and uses the roof height, while 60 gives 0.5 and keeps the
    // ride height. Either offset is turned by the pitch, so it stands square to the slope rather
    // than straight up.
    const bool upsideDown = std::cos(where.rollDegrees * engine::kDegToRad) < 0.0f;
    // On its roof the box's top rests on the ground, not the wheels.
    truck->transform().setPosition(engine::Vec3(where.at.x, groundY, where.at.z) +
                                   pitch *
                                       engine::Vec3(0, upsideDown ? kRoofHeight : rideHeight, 0));
    // The step above may already have set the truck moving; clearing both velocities makes the
    // drive start from rest.
    d->body->setVelocity(engine::Vec3(0.0f));
    d->body->setAngularVelocity(engine::Vec3(0.0f));
    return d;
}

// Gas and brake share one axis, so they offset each other: gas 0.8 with brake 0.3 gives 0.5, and
// both at full give 0. Handbrake and boost are keys, pressed only above 0.5.
void applyInputs(engine::Input& input, const DriverInputs& in) {
    input.setAxis("Vertical",
                  engine::clampf(in.gas, 0.0f, 1.0f) - engine::clampf(in.brake, 0.0f, 1.0f));
    input.setAxis("Horizontal", in.steer);
    input.setKey(engine::KeyCode::Space, in.handbrake > 0.5f);
    input.setKey(engine::KeyCode::F, in.boost > 0.5f);
}

Sample sample(const Drive& d, float t) {
    Sample s;
    const VHX_CarControllerV3& car = *d.car;
    s.t = t;
    s.speedKmh = car.speed;
    s.rpm = car.engineRPM;
    s.gear = car.currentGear;
    s.direction = car.direction;
    s.clutch = car.clutchInput;
    s.position = d.body->transform().position();
    s.forwardVelocity = glm::dot(d.body->velocity(), d.body->transform().forward());
    // This order fixes what index 0 to 3 means in all per-wheel arrays of Sample, and the column
    // names in writeCsv rely on it.
    const engine::Ref<VHX_WheelCollider> wheels[] = {
        car.FrontLeftWheelCollider, car.FrontRightWheelCollider, car.RearLeftWheelCollider,
        car.RearRightWheelCollider};
    for (int i = 0; i < 4; ++i) {
        const VHX_WheelCollider* w = wheels[i].get();
        // A missing wheel keeps the zeros and false values its slots started with.
        if (!w || !w->wheelCollider()) continue;
        engine::WheelHit hit;
        // Slip stays 0 for a wheel without ground contact. `hit` is used again for the load below,
        // where isGrounded guards it.
        if (w->wheelCollider()->getGroundHit(hit)) {
            s.forwardSlip[i] = hit.forwardSlip;
            s.sidewaysSlip[i] = hit.sidewaysSlip;
        }
        s.abs[i] = w->ABSAct;
        s.tcs[i] = w->TCSAct;
        s.brakeTorque[i] = w->wheelCollider()->brakeTorque();
        s.load[i] = w->wheelCollider()->isGrounded() ? hit.force : 0.0f;
        s.motorTorque[i] = w->wheelCollider()->motorTorque();
    }
    const VHX_WheelCollider* rl = car.RearLeftWheelCollider.get();
    const VHX_WheelCollider* rr = car.RearRightWheelCollider.get();
    if (rl && rr) s.rearAxle = 0.5f * (rl->transform().position() + rr->transform().position());
    const engine::Transform& body = d.body->transform();
    const engine::Vec3 up = body.up();
    const engine::Vec3 fwd = body.forward();
    // With the right side down, right().y is negative: -0.5 gives a roll of 30 degrees. The clamp
    // keeps a rounding error just past 1 from making asin return NaN. The result stays within -90
    // to 90, so a truck lying flat on its roof reads about 0 and is told apart by upY.
    s.rollDeg = std::asin(engine::clampf(-body.right().y, -1.0f, 1.0f)) * engine::kRadToDeg;
    s.upY = up.y;
    s.headingDeg = body.eulerAngles().y;
    s.yawRate = glm::dot(d.body->angularVelocity(), up);
    // At 20 m/s and 0.5 rad/s this is 10 / 9.81, about 1.02 g.
    s.lateralG = std::abs(s.forwardVelocity * s.yawRate) / kGravity;
    const engine::Vec3 v = d.body->velocity();
    s.velocity = v;
    const engine::Vec3 flat(v.x, 0.0f, v.z);
    const engine::Vec3 flatFwd(fwd.x, 0.0f, fwd.z);
    // Below 1 m/s the direction of travel is mostly noise, and a nose pointing straight up or down
    // has no horizontal heading; both leave the slide at 0. Reversing in a straight line reads
    // close to 180.
    if (glm::length(flat) > 1.0f && glm::length(flatFwd) > 1e-3f)
        s.slideDeg = engine::angleBetween(flatFwd, flat);
    if (const VHX_WheelCollider* fl = car.FrontLeftWheelCollider.get(); fl && fl->wheelCollider())
        s.steerDeg = fl->wheelCollider()->steerAngle();
    s.underSteering = car.underSteering;
    s.overSteering = car.overSteering;
    s.espAct = car.ESPAct;
    s.frontSlip = car.frontSlip;
    s.rearSlip = car.rearSlip;
    return s;
}

}  // namespace

// `controls` must hold a function, since calling an empty std::function throws; `done` and `tweak`
// may be empty.
std::optional<Telemetry> TruckLab::run(const Placement& where, float seconds,
                                       const Controls& controls, const Done& done,
                                       std::string& error, const Tweak& tweak) const {
    std::unique_ptr<Drive> d = startDrive(options_, where, error);
    if (!d) return std::nullopt;
    engine::Input& input = d->host->input();
    Telemetry out;
    // The state at time 0 goes to the first `controls` call but is not stored in the telemetry.
    Sample last = sample(*d, 0.0f);
    const double frame = frameSeconds(options_);
    // Rounded, not cut: 0.1 as a float is slightly above 0.1, so 1 s divided by it is just under
    // 10 and would lose a step.
    const int steps = static_cast<int>(std::lround(seconds / frame));
    for (int i = 1; i <= steps; ++i) {
        // Multiplied out from the step number rather than summed, so rounding errors do not build
        // up over a long drive.
        const float t = static_cast<float>(i * frame);
        applyInputs(input, controls(t, last));
        if (tweak) tweak(t, *d->car);
        d->host->runtime().step(frame);
        last = sample(*d, t);
        // Once false it stays false. The sample that failed is still stored, as the last one, so
        // the telemetry shows where the drive broke down.
        out.finite = out.finite && finite(last);
        out.samples.push_back(last);
        if (!out.finite || (done && done(last))) break;
    }
    return out;
}

std::optional<Telemetry> TruckLab::runInputs(const std::vector<InputRow>& rows,
                                             const Placement& where, std::string& error) const {
    if (rows.empty()) {
        error = "the input file has no rows";
        return std::nullopt;
    }
    // Holds the last row's inputs for one more second.
    const float end = rows.back().t + 1.0f;
    // The last row with t at or before now wins, so rows have to be in rising order of t, as
    // readInputCsv returns them. With rows at 0, 2 and 5, time 3 uses the row at 2. Before the
    // first row all inputs are 0. Holding `rows` by reference works because run finishes before
    // this method returns.
    auto controls = [&rows](float t, const Sample&) {
        DriverInputs now;
        for (const InputRow& r : rows) {
            if (r.t <= t) now = r.inputs;
        }
        return now;
    };
    return run(where, end, controls, {}, error);
}

// Starts a whole engine for one number, because the value is wanted after the sets and the truck's
// own set-up have acted on it.
std::optional<float> TruckLab::maxspeed(std::string& error) const {
    std::unique_ptr<Drive> d = startDrive(options_, Placement{}, error);
    if (!d) return std::nullopt;
    return d->car->maxspeed;
}

std::optional<float> TruckLab::wheelbase(std::string& error) const {
    std::unique_ptr<Drive> d = startDrive(options_, Placement{}, error);
    if (!d) return std::nullopt;
    const VHX_WheelCollider* front = d->car->FrontLeftWheelCollider.get();
    const VHX_WheelCollider* rear = d->car->RearLeftWheelCollider.get();
    if (!front || !rear) {
        error = "the truck has no front-left or rear-left wheel";
        return std::nullopt;
    }
    // Distance in space between the two left wheels, so the truck's pitch does not change it.
    return glm::length(front->transform().position() - rear->transform().position());
}

std::optional<std::vector<InputRow>> readInputCsv(const std::filesystem::path& file,
                                                  std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::vector<InputRow> rows;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#' ||
            (number == 1 && line.find_first_of("0123456789") != 0 && line.rfind('-', 0) != 0))
            continue;  // header or comment
        // Spaces let >> split the fields. An empty field vanishes this way, so "0,1,,0,0,0" has
        // five numbers and is refused, while columns after the sixth are ignored.
        std::replace(line.begin(), line.end(), ',', ' ');
        std::istringstream fields(line);
        InputRow r;
        if (!(fields >> r.t >> r.inputs.gas >> r.inputs.brake >> r.inputs.steer >>
              r.inputs.handbrake >> r.inputs.boost) ||
            !std::isfinite(r.t)) {
            error = file.string() + ":" + std::to_string(number) +
                    ": want t,gas,brake,steer,handbrake,boost";
            return std::nullopt;
        }
        rows.push_back(r);
    }
    // Stable, so rows with the same t keep their file order and the later one wins in runInputs.
    // Non-finite times were refused above because a NaN would break the ordering.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const InputRow& a, const InputRow& b) { return a.t < b.t; });
    return rows;
}

void writeCsv(const Telemetry& telemetry, std::ostream& out) {
    // The names must stay in step with the order of the writes below; fields of Sample without a
    // column here are not exported.
    out << "t,speed_kmh,rpm,gear,direction,clutch,"
           "fslip_fl,fslip_fr,fslip_rl,fslip_rr,sslip_fl,sslip_fr,sslip_rl,sslip_rr,"
           "abs_fl,abs_fr,abs_rl,abs_rr,tcs_fl,tcs_fr,tcs_rl,tcs_rr,x,y,z,roll_deg,yaw_rate,steer_"
           "deg\n";
    // Nine significant digits are enough to read a float back exactly.
    out.precision(9);
    for (const Sample& s : telemetry.samples) {
        out << s.t << ',' << s.speedKmh << ',' << s.rpm << ',' << s.gear << ',' << s.direction
            << ',' << s.clutch;
        for (float v : s.forwardSlip) out << ',' << v;
        for (float v : s.sidewaysSlip) out << ',' << v;
        for (bool v : s.abs) out << ',' << (v ? 1 : 0);
        for (bool v : s.tcs) out << ',' << (v ? 1 : 0);
        out << ',' << s.position.x << ',' << s.position.y << ',' << s.position.z << ',' << s.rollDeg
            << ',' << s.yawRate << ',' << s.steerDeg << '\n';
    }
}

}  // namespace lab
