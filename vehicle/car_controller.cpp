/*
 * Simulates a truck's engine, gearbox, clutch, boost, fuel and stability helpers on top of a rigid
 * body. awake gathers the wheels and builds the gear tables; update then turns keys into raw
 * inputs each frame, and fixedUpdate turns those inputs into engine speed, gear, clutch and forces
 * each physics step. The steps mostly read the raw inputs through _gasInput and _brakeInput, which
 * apply fuel, gear changes, reverse and the rev cut. A gear change is a routine that spans several
 * steps and holds changingGear meanwhile. The gear tables must be current before the engine and
 * gearbox steps index them.
 */
#include "vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include "common/tags.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel/wheel_collider.h"
#include "engine/platform/input.h"
#include "vehicle/vehicle_assets.h"
#include "vehicle/vhx_camera.h"
#include "vehicle/wheel_collider.h"

using engine::clamp01;
using engine::clampedLerp;
using engine::clampf;
using engine::Vec3;

namespace {

// Speeds below this (km/h) count as standing still where the clutch divides by speed.
constexpr float kStandstillKmh = 1e-3f;
// The boost camera pulls back up to this follow distance, 4 units per second of burn.
constexpr float kBoostCameraMaxDistance = 28.0f;
constexpr float kBoostCameraRate = 4.0f;
// The camera button brings it back in to this distance, 7 units per second.
constexpr float kCameraReturnDistance = 17.0f;
constexpr float kCameraReturnRate = 7.0f;

// The gameplay behaviour the grip zones switch, found by its type name (gameplay code is
// above this layer).
constexpr const char* kGripBehaviourType = "HandleTyreGrip";

// The controller's formula numbers.
// Gear tables: each gear's top speed reaches 1.1 × its share of maxspeed.
constexpr float kGearTopSpeedFactor = 1.1f;
// The engine's speed may go 10 % past the red line before the limiter's cut bites.
constexpr float kRpmHeadroom = 1.1f;
// Rev limiter: the gas comes back below 95 % of the red line.
constexpr float kRevLimiterRelease = 0.95f;
// Gearbox: shift up from 90 % of a gear's shift speed, down below 70 % of the one below,
// into reverse on a brake held past 0.9 and out of it once released below 0.1, with the
// truck slower than 1 m/s towards where it is going.
constexpr float kShiftUpShare = 0.9f;
// The gap between the two shares keeps a truck at steady speed from shifting to and fro: with a
// shift speed of 16 km/h it goes up at 14.4 and comes back down only below 11.2.
constexpr float kShiftDownShare = 0.7f;
constexpr float kReverseBrake = 0.9f;
constexpr float kLeaveReverseBrake = 0.1f;
constexpr float kReverseSpeed = 1.0f;
// Clutch: held open in first gear until `launched` reaches this.
constexpr float kLaunchedForClutch = 0.25f;
// Boost: burns above a button value of 1.5 with the gas past 0.8 and more than 5 in the
// store, which refills to 200 at two thirds of the burn rate 3 s after the last burn.
constexpr float kBoostBurnInput = 1.5f;
constexpr float kBoostBurnGas = 0.8f;
constexpr float kBoostMinStore = 5.0f;
constexpr float kBoostFullStore = 200.0f;
constexpr float kBoostRefillDelay = 3.0f;
constexpr float kBoostRefillShare = 1.0f / 1.5f;
// The boost key's value of 2.5 lies above both this and the burn level, so one key opens the
// throttle and burns the store. A value of 1.3 from another input would open the throttle without
// burning.
constexpr float kBoostThrottleInput = 1.1f;
constexpr float kBoostKeyInput = 2.5f;
// Fuel and heat run on engine rpm / 10000; heat stays within 15 to 120 and cools by a
// tenth of its rate all the time.
constexpr float kFuelRpmDivisor = 10000.0f;
constexpr float kHeatMin = 15.0f;
constexpr float kHeatMax = 120.0f;
constexpr float kHeatAlwaysCoolShare = 0.1f;
// Drift values: drifting past 0.25 rad of rear-right slip; counter-steer 0.75 of it above 10 km/h.
constexpr float kDriftSlip = 0.25f;
constexpr float kCounterSteerShare = 0.75f;
constexpr float kCounterSteerFromKmh = 10.0f;
// Steering helper: the velocity marker turns a third of the velocity angle (within ±45
// degrees) at 20 per second of the way; a heading change of 10 degrees or more in a step
// is a jump, not a turn.
constexpr float kVelocityMarkerShare = 1.0f / 3.0f;
constexpr float kVelocityMarkerMaxDeg = 45.0f;
constexpr float kVelocityMarkerRate = 20.0f;
constexpr float kHeadingJumpDeg = 10.0f;
// Auto reset: a truck rolled between 60 and 300 degrees and slower than 5 km/h for 3 s
// is set upright 3 m higher.
constexpr float kUpsideDownFromDeg = 60.0f;
constexpr float kUpsideDownToDeg = 300.0f;
constexpr float kResetBelowKmh = 5.0f;
constexpr float kResetAfterS = 3.0f;
constexpr float kResetLift = 3.0f;
// `launched` rises with gas of at least 0.1.
constexpr float kLaunchGas = 0.1f;

// The steering helper's yaw push: forward speed (m/s) clamped to ±kHelperSpeedClamp,
// over kHelperYawDivisor, per step of kHelperReferenceStep seconds.
constexpr float kHelperSpeedClamp = 10.0f;
constexpr float kHelperYawDivisor = 600.0f;
constexpr float kHelperReferenceStep = 0.02f;

// The centre of mass follows its marker once it has moved more than this, m.
constexpr float kComTolerance = 1e-4f;

// Gives 0 for a zero, infinite or NaN divisor, so a truck tuned with a maximum speed or engine
// speed of 0 gets a ratio of 0 instead of a NaN that would spread into the body's forces.
float safeDivide(float a, float b) {
    return b != 0.0f && std::isfinite(b) ? a / b : 0.0f;
}

}  // namespace

// ---- declaration ------------------------------------------------------------------------

void VHX_CarControllerV3::describe(engine::Visitor& v) {
    // Each name is the member's own spelling, odd ones included. fuelInput, idleInput and
    // canGoReverseNow are not handed to the visitor.
    v.field("_wheelTypeChoise", _wheelTypeChoise);
    v.field("biasedWheelTorque", biasedWheelTorque);
    v.field("engineTorque", engineTorque);
    v.field("brakeTorque", brakeTorque);
    v.field("minEngineRPM", minEngineRPM);
    v.field("maxEngineRPM", maxEngineRPM);
    v.field("engineInertia", engineInertia);
    v.field("useRevLimiter", useRevLimiter);
    v.field("useClutchMarginAtFirstGear", useClutchMarginAtFirstGear);
    // Holds the tuned value only until the truck runs: awake copies it to orgSteerAngle, and from
    // then on engineStep overwrites it each physics step.
    v.field("steerAngle", steerAngle);
    v.field("highspeedsteerAngle", highspeedsteerAngle);
    v.field("highspeedsteerAngleAtspeed", highspeedsteerAngleAtspeed);
    v.field("antiRollFrontHorizontal", antiRollFrontHorizontal);
    v.field("antiRollRearHorizontal", antiRollRearHorizontal);
    v.field("antiRollVertical", antiRollVertical);
    v.field("maxspeed", maxspeed);
    v.field("totalGears", totalGears);
    v.field("gearShiftingDelay", gearShiftingDelay);
    v.field("gearShiftingThreshold", gearShiftingThreshold);
    v.field("clutchInertia", clutchInertia);
    v.field("autoGenerateGearCurves", autoGenerateGearCurves);
    v.field("autoGenerateTargetSpeedsForChangingGear", autoGenerateTargetSpeedsForChangingGear);
    v.field("useFuelConsumption", useFuelConsumption);
    v.field("fuelTankCapacity", fuelTankCapacity);
    v.field("fuelTank", fuelTank);
    v.field("fuelConsumptionRate", fuelConsumptionRate);
    v.field("useEngineHeat", useEngineHeat);
    v.field("engineHeat", engineHeat);
    v.field("engineCoolingWaterThreshold", engineCoolingWaterThreshold);
    v.field("engineHeatRate", engineHeatRate);
    v.field("engineCoolRate", engineCoolRate);
    v.field("useNOS", useNOS);
    v.field("NoS", NoS);
    v.field("NoSConsumption", NoSConsumption);
    v.field("NoSRegenerateTime", NoSRegenerateTime);
    v.field("useTurbo", useTurbo);
    // The behaviour preset applied in awake can switch these aids off, or the two helpers below
    // on, whatever was set before.
    v.field("ABS", ABS);
    v.field("TCS", TCS);
    v.field("ESP", ESP);
    v.field("steeringHelper", steeringHelper);
    v.field("tractionHelper", tractionHelper);
    v.field("ABSThreshold", ABSThreshold);
    v.field("TCSStrength", TCSStrength);
    v.field("ESPThreshold", ESPThreshold);
    v.field("ESPStrength", ESPStrength);
    v.field("steerHelperLinearVelStrength", steerHelperLinearVelStrength);
    v.field("steerHelperAngularVelStrength", steerHelperAngularVelStrength);
    v.field("tractionHelperStrength", tractionHelperStrength);
    v.field("applyCounterSteering", applyCounterSteering);
    v.field("counterSteeringFactor", counterSteeringFactor);
    v.field("speedMult", speedMult);
    v.field("canControl", canControl);
    v.field("externalController", externalController);
    v.field("semiAutomaticGear", semiAutomaticGear);
    v.field("permanentGas", permanentGas);
    v.field("COM", COM);
    v.field("FrontLeftWheelCollider", FrontLeftWheelCollider);
    v.field("FrontRightWheelCollider", FrontRightWheelCollider);
    v.field("RearLeftWheelCollider", RearLeftWheelCollider);
    v.field("RearRightWheelCollider", RearRightWheelCollider);
    v.field("ExtraRearWheelsCollider", ExtraRearWheelsCollider);
    v.field("applyEngineTorqueToExtraRearWheelColliders",
            applyEngineTorqueToExtraRearWheelColliders);
    v.field("FrontLeftWheelTransform", FrontLeftWheelTransform);
    v.field("FrontRightWheelTransform", FrontRightWheelTransform);
    v.field("RearLeftWheelTransform", RearLeftWheelTransform);
    v.field("RearRightWheelTransform", RearRightWheelTransform);
    v.field("ExtraRearWheelsTransform", ExtraRearWheelsTransform);
    // Run-time state, for inspection and scripts.
    v.field("speed", speed);
    v.field("rawEngineRPM", rawEngineRPM);
    v.field("engineRPM", engineRPM);
    v.field("currentGear", currentGear);
    v.field("direction", direction);
    v.field("changingGear", changingGear);
    v.field("NGear", NGear);
    v.field("cutGas", cutGas);
    v.field("gasInput", gasInput);
    v.field("brakeInput", brakeInput);
    v.field("steerInput", steerInput);
    v.field("handbrakeInput", handbrakeInput);
    v.field("boostInput", boostInput);
    v.field("clutchInput", clutchInput);
    v.field("launched", launched);
    v.field("engineRunning", engineRunning);
    v.field("Bostshashka", Bostshashka);
    v.field("Carshadow", Carshadow);
    v.field("showshadow", showshadow);
    v.field("camreverser", camreverser);
    v.field("groundedFL", groundedFL);
    v.field("groundedFR", groundedFR);
    v.field("groundedRL", groundedRL);
    v.field("groundedRR", groundedRR);
    v.field("resetTime", resetTime);
    v.field("driftAngle", driftAngle);
    v.field("driftingNow", driftingNow);
    v.field("velocityAngle", velocityAngle);
    v.field("oldRotation", oldRotation);
    v.field("angle", angle);
    v.field("angularVelo", angularVelo);
    v.field("frontSlip", frontSlip);
    v.field("rearSlip", rearSlip);
    v.field("underSteering", underSteering);
    v.field("overSteering", overSteering);
    v.field("ESPAct", ESPAct);
    // The operations capture this, so they may be called only while the controller exists.
    v.operation("camreturn", [this] { camreturn(); });
    v.operation("GearShiftUp", [this] { GearShiftUp(); });
    v.operation("GearShiftDown", [this] { GearShiftDown(); });
}

// ---- settings and effective inputs ------------------------------------------------------

const VHX_Settings& VHX_CarControllerV3::settings() const {
    // Read every step by the truck and each wheel: the runtime's copy is found once.
    if (!settings_) settings_ = &VehicleAssets::settingsOf(runtime());
    return *settings_;
}

bool VHX_CarControllerV3::automaticGear() const {
    return settings().useAutomaticGear;
}
bool VHX_CarControllerV3::autoReverse() const {
    return settings().autoReverse;
}
bool VHX_CarControllerV3::runEngineAtAwake() const {
    return settings().runEngineAtAwake;
}

// The drive demand from 0 to 1 that the steps work with, as opposed to the raw gasInput, which the
// keyboard can make negative.
float VHX_CarControllerV3::_gasInput() const {
    // An empty tank, a stopped engine, a gear change and the rev limiter each cut the demand to 0,
    // so callers need not test for them.
    if (fuelTank <= 0.0f || fuelInput <= 0.0f || changingGear || cutGas) return 0.0f;
    if (automaticGear() && !semiAutomaticGear)
        return direction == 1 ? clamp01(gasInput) : clamp01(brakeInput);
    // With manual or semi-automatic gears the pedals keep their meaning in reverse: gas always
    // drives.
    return clamp01(gasInput);
}

float VHX_CarControllerV3::_brakeInput() const {
    if (automaticGear() && !semiAutomaticGear) {
        if (cutGas) return 0.0f;
        // In reverse the pedals swap roles with an automatic gearbox: the brake pedal drives
        // backwards and the gas pedal brakes. With direction -1 and gasInput 0.7, this returns
        // 0.7.
        return direction == 1 ? clamp01(brakeInput) : clamp01(gasInput);
    }
    return clamp01(brakeInput);
}

float VHX_CarControllerV3::_boostInput() const {
    // A value of 1 means no boost; it is returned whenever boost is not fitted or its store is at
    // 5 or below.
    return useNOS && NoS > kBoostMinStore && _gasInput() >= 0.0f ? boostInput : 1.0f;
}

float VHX_CarControllerV3::_steerInput() const {
    // Adds the drift value worked out by driftValues. A slip of 0.4 above 10 km/h gives a
    // driftAngle of 0.3, which a factor of 0.5 turns into 0.15 of extra steering. The sum is not
    // limited here, so it can pass 1.
    return steerInput + (applyCounterSteering ? driftAngle * counterSteeringFactor : 0.0f);
}

float VHX_CarControllerV3::firstGearShiftSpeed() const {
    // The table is empty for a single gear, because it holds one entry fewer than there are gears.
    if (!targetSpeedForGear.empty()) return targetSpeedForGear[0];
    // One gear has no shift speed; launch against where its shift would be.
    return maxspeed * gearShiftingThreshold / static_cast<float>(std::max(totalGears, 1));
}

// ---- set-up -----------------------------------------------------------------------------

void VHX_CarControllerV3::awake() {
    if (auto* assets = runtime().service<VehicleAssets>()) assets->currentVehicle = this;
    const VHX_Settings& s = settings();
    if (s.overrideFixedTimeStep) runtime().time().setFixedDeltaTime(s.fixedTimeStep);
    // Fetched before the preset is applied, since the preset may change the body's angular drag.
    // Without a body the pointer stays null and fixedUpdate does nothing.
    rigid_ = gameObject().getComponent<engine::Rigidbody>();
    if (rigid_) rigid_->setMaxAngularVelocity(s.maxAngularVelocity);
    collectWheels();
    // Must be saved before the first physics step. engineStep blends from this value each time;
    // blending from steerAngle itself would shrink it further at every step.
    orgSteerAngle = steerAngle;
    gearTables();
    if (runEngineAtAwake() || externalController) {
        // Both flags go together: engineRunning records the state, while fuelInput is the factor
        // that lets the engine speed rise above 0.
        engineRunning = true;
        fuelInput = 1.0f;
    }
    applyBehaviorPreset();
}

// Returns only wheels that still exist, so the list can be shorter than allWheels_ and its
// positions must not be taken as front left, front right and so on.
std::vector<VHX_WheelCollider*> VHX_CarControllerV3::allWheels() const {
    std::vector<VHX_WheelCollider*> out;
    out.reserve(allWheels_.size());
    for (const auto& w : allWheels_) {
        if (VHX_WheelCollider* live = w.get()) out.push_back(live);
    }
    return out;
}

// Rebuilds the list from the wheel references, with the four fixed wheels first and the extra rear
// wheels after them. An unset reference is skipped.
void VHX_CarControllerV3::collectWheels() {
    allWheels_.clear();
    const engine::Ref<VHX_WheelCollider> fixed[] = {FrontLeftWheelCollider, FrontRightWheelCollider,
                                                    RearLeftWheelCollider, RearRightWheelCollider};
    const engine::Ref<engine::GameObject> models[] = {
        FrontLeftWheelTransform, FrontRightWheelTransform, RearLeftWheelTransform,
        RearRightWheelTransform};
    // Relies on fixed and models listing the corners in the same order, since index i pairs a
    // collider with its visible wheel.
    for (int i = 0; i < 4; ++i) {
        if (VHX_WheelCollider* w = fixed[i].get()) {
            w->wheelModel = models[i];
            allWheels_.push_back(w);
        }
    }
    for (std::size_t i = 0; i < ExtraRearWheelsCollider.size(); ++i) {
        VHX_WheelCollider* w = ExtraRearWheelsCollider[i].get();
        if (!w) continue;
        // The list of models may be shorter than the list of colliders; an extra wheel without a
        // partner keeps the wheelModel it already had.
        if (i < ExtraRearWheelsTransform.size()) w->wheelModel = ExtraRearWheelsTransform[i];
        allWheels_.push_back(w);
    }
}

namespace {

/// A value clamped into [lo, hi]; lo == hi sets it.
struct Bounds {
    bool on = false;
    float lo = 0.0f;
    float hi = 0.0f;
};
constexpr Bounds between(float lo, float hi) {
    return {true, lo, hi};
}
constexpr Bounds exactly(float v) {
    return {true, v, v};
}
// Its on flag is false, so apply() leaves the value untouched.
constexpr Bounds kKeep{};
// `highspeedsteerAngleAtspeed` between this and the truck's maxspeed.
constexpr float kHighspeedAtFrom = 100.0f;

/// What each behaviour type does to a truck's tuning when it wakes.
struct BehaviorPreset {
    // A type without a row in the table below leaves the truck's tuning as it is.
    VHX_BehaviorType type;
    bool helpersOn;  // steering and traction helper
    // This can only switch the aids off; no preset turns them on.
    bool aidsOff;    // ABS, TCS and ESP
    Bounds linearStrength, angularStrength, tractionStrength;
    Bounds highspeedAngle;
    bool highspeedAtUpToMaxspeed;
    float minEngineTorque;  // 0: left alone
    // A floor, not a fixed value: a truck with stiffer bars keeps them.
    float minAntiRoll;      // front and rear
    Bounds shiftDelay;
    Bounds angularDrag;
};

constexpr BehaviorPreset kBehaviorPresets[] = {
    {VHX_BehaviorType::Simulator, false, false, kKeep, kKeep, kKeep, kKeep, false, 0.0f, 1000.0f,
     kKeep, kKeep},
    {VHX_BehaviorType::Racing, true, false, between(0.25f, 1.0f), between(0.25f, 1.0f),
     between(0.25f, 1.0f), kKeep, false, 0.0f, 10000.0f, kKeep, kKeep},
    {VHX_BehaviorType::SemiArcade, true, true, between(0.5f, 1.0f), exactly(1.0f),
     between(0.25f, 1.0f), kKeep, false, 0.0f, 10000.0f, between(0.0f, 0.1f), kKeep},
    {VHX_BehaviorType::Drift, true, true, exactly(0.0f), exactly(0.05f), exactly(0.05f),
     between(40.0f, 50.0f), true, 2000.0f, 1000.0f, between(0.0f, 0.15f), between(0.5f, 1.0f)},
    {VHX_BehaviorType::Fun, true, true, between(0.5f, 1.0f), exactly(1.0f), kKeep,
     between(30.0f, 50.0f), true, 0.0f, 20000.0f, between(0.0f, 0.1f), kKeep},
};

// With bounds of 0.25 to 1, a strength of 0.1 becomes 0.25 and one of 0.6 stays. Equal bounds
// replace any value.
void apply(const Bounds& b, float& v) {
    if (b.on) v = clampf(v, b.lo, b.hi);
}

}  // namespace

void VHX_CarControllerV3::applyBehaviorPreset() {
    const VHX_BehaviorType type = settings().behaviorType;
    for (const BehaviorPreset& p : kBehaviorPresets) {
        if (p.type != type) continue;
        // Set only in one direction: a preset without helpers does not switch off those the truck
        // already has.
        if (p.helpersOn) steeringHelper = tractionHelper = true;
        if (p.aidsOff) ABS = TCS = ESP = false;
        apply(p.linearStrength, steerHelperLinearVelStrength);
        apply(p.angularStrength, steerHelperAngularVelStrength);
        apply(p.tractionStrength, tractionHelperStrength);
        apply(p.highspeedAngle, highspeedsteerAngle);
        // The upper bound is never below the lower one. A truck with a maxspeed of 80 gets the
        // range 100 to 100, and one with 240 gets 100 to 240.
        if (p.highspeedAtUpToMaxspeed)
            highspeedsteerAngleAtspeed = clampf(highspeedsteerAngleAtspeed, kHighspeedAtFrom,
                                                std::max(maxspeed, kHighspeedAtFrom));
        engineTorque = std::max(engineTorque, p.minEngineTorque);
        antiRollFrontHorizontal = std::max(antiRollFrontHorizontal, p.minAntiRoll);
        antiRollRearHorizontal = std::max(antiRollRearHorizontal, p.minAntiRoll);
        apply(p.shiftDelay, gearShiftingDelay);
        // Angular drag belongs to the body and not to this component, so it is read, clamped and
        // written back.
        if (p.angularDrag.on && rigid_) {
            float drag = rigid_->angularDrag();
            apply(p.angularDrag, drag);
            rigid_->setAngularDrag(drag);
        }
    }
}

void VHX_CarControllerV3::start() {
    // Looked up by tag once; where no such object exists, the marker and shadow code does nothing
    // with it.
    Bostshashka = runtime().findWithTag(Tags::kBoost);
    Carshadow = runtime().findWithTag(Tags::kShadow);
    // The steering helper's first step compares against where the truck stands now.
    oldRotation = transform().eulerAngles().y;
}

// ---- gear tables ------------------------------------------------------------------------

void VHX_CarControllerV3::refuseHandMadeGears() {
    // No field holds hand-made curves or shift speeds: without these the truck would
    // have no torque or shift at standstill, so they stay on.
    auto refuse = [this](bool& generate, const char* what) {
        // Warns once per flag, because the flag is then forced on and the next call returns here.
        if (generate) return;
        engine::Log::warning(std::string("VHX_CarControllerV3 on '") + gameObject().name() +
                             "': " + what +
                             " false is not supported (there is nothing to use instead); "
                             "they are built from maxspeed");
        generate = true;
    };
    refuse(autoGenerateGearCurves, "autoGenerateGearCurves");
    refuse(autoGenerateTargetSpeedsForChangingGear, "autoGenerateTargetSpeedsForChangingGear");
}

// Called from awake and again in each physics step, so a change to maxspeed, totalGears or the
// threshold takes effect while driving. Both speed tables are refilled each time, while the torque
// curves are rebuilt only when one of their sources changed.
void VHX_CarControllerV3::gearTables() {
    refuseHandMadeGears();
    // At least one gear, so the divisions below and the index into maxSpeedForGear stay valid when
    // totalGears is 0 or negative.
    const auto gears = static_cast<std::size_t>(std::max(totalGears, 1));
    if (maxSpeedForGear.size() != gears) maxSpeedForGear.assign(gears, 0.0f);
    if (targetSpeedForGear.size() != gears - 1) targetSpeedForGear.assign(gears - 1, 0.0f);
    const float n = static_cast<float>(gears);
    // With maxspeed 100 and five gears the tops are 22, 44, 66, 88 and 110.
    for (std::size_t i = 0; i < gears; ++i)
        maxSpeedForGear[i] = maxspeed * kGearTopSpeedFactor * static_cast<float>(i + 1) / n;
    if (autoGenerateTargetSpeedsForChangingGear) {
        // With maxspeed 100, five gears and a threshold of 0.8 the shift speeds are 16, 32, 48 and
        // 64. The last gear has none, as there is nothing to shift up to.
        for (std::size_t i = 0; i + 1 < gears; ++i)
            targetSpeedForGear[i] =
                maxspeed * gearShiftingThreshold * static_cast<float>(i + 1) / n;
    }
    if (autoGenerateGearCurves &&
        (orgMaxSpeed != maxspeed || orgGearShiftingThreshold != gearShiftingThreshold ||
         engineTorqueCurve.size() != gears))
        createGearCurves();
}

// Gives each gear a curve of torque over road speed. It reads maxSpeedForGear, so gearTables fills
// that first.
void VHX_CarControllerV3::createGearCurves() {
    if (totalGears < 1) {
        engine::Log::error(
            "You are trying to set your vehicle gear to 0 or below! Why you trying to do this???");
        totalGears = 1;
        // Returns before building anything. The conditions in gearTables still hold, so its next
        // call builds the curve for the one gear.
        return;
    }
    const float n = static_cast<float>(totalGears);
    engineTorqueCurve.assign(static_cast<std::size_t>(totalGears), VHX_TorqueCurve{});
    // The old gear may not exist in the new set. As a result, changing the maximum speed, the
    // threshold or the number of gears while driving drops the truck back to first.
    currentGear = 0;
    for (int i = 0; i < totalGears; ++i) {
        VHX_TorqueCurve& c = engineTorqueCurve[static_cast<std::size_t>(i)];
        const float fi = static_cast<float>(i);
        c.addKey(0.0f, 1.0f);
        // First gear starts at 2, peaks at 2.5 at a fifth of its top speed and falls to 0 there.
        // With a top of 22 the peak is at 4.4.
        if (i == 0) {
            c.moveKey(0, 0.0f, 2.0f);
            c.addKey(maxSpeedForGear[0] / 5.0f, 2.5f);
            c.addKey(maxSpeedForGear[0], 0.0f);
        } else {
            // Higher gears pull less from standstill: with five gears the second starts at 0.62
            // and the fifth at 0.05.
            c.moveKey(0, 0.0f, 1.0f + (0.05f - 1.0f) * (fi + 1.0f) / n);
            // For the second of five gears and a maxspeed of 100 the remaining keys are 0.9 at 10,
            // 0.15 at 40 and -3 at 80. The value falls below 0 past the gear's range, so
            // overspeeding in a low gear slows the truck.
            c.addKey(maxspeed * 0.5f * fi / n, 1.0f - 0.5f * fi / n);
            c.addKey(maxspeed * (fi + 1.0f) / n, 0.15f);
            c.addKey(2.0f * maxspeed * (fi + 1.0f) / n, -3.0f);
        }
    }
    // Remembered so that gearTables can tell when the curves are out of date; without this they
    // would be rebuilt, and the gear reset, at every step.
    orgMaxSpeed = maxspeed;
    orgGearShiftingThreshold = gearShiftingThreshold;
}

// ---- physics step -----------------------------------------------------------------------

void VHX_CarControllerV3::fixedUpdate() {
    if (!rigid_) return;
    const float dt = time().deltaTime();
    // The touch controls write the inputs after this truck's frame step: the boost
    // throttle and permanent gas hold for the physics step whoever wrote last.
    boostThrottle();
    if (permanentGas) gasInput = 1.0f;
    stopWhenTankEmpty();
    // All four must be near zero: a truck standing still with gas or steering applied does not
    // count as sleeping.
    isSleeping = glm::length(rigid_->velocity()) < 0.01f && std::abs(_steerInput()) < 0.01f &&
                 std::abs(_gasInput()) < 0.01f && glm::length(rigid_->angularVelocity()) < 0.01f;
    // Before the engine and gearbox steps, which index these tables by currentGear.
    gearTables();
    // Sets speed and engineRPM, which the gearbox, clutch, limiter, turbo, fuel and heat steps
    // below read in the same physics step.
    engineStep(dt);
    engineSounds();
    // Without control the gear and clutch stay as they were, but the engine, forces and stores
    // still advance.
    if (canControl) {
        gearboxStep();
        clutchStep(dt);
    }
    antiRollBars();
    // The drift value found here reaches _steerInput from this point on, so the sleeping test
    // above used that of the step before.
    driftValues();
    // Runs after the engine step has set the new engine speed and before turbo and boost, which
    // then already see the cut gas.
    revLimiter();
    turboStep(dt);
    boostStep(dt);
    if (useFuelConsumption) fuelStep(dt);
    if (useEngineHeat) heatStep(dt);
    if (steeringHelper) steerHelper();
    if (tractionHelper) tractionHelperStep();
    if (ESP) espCheck();
    if (settings().behaviorType == VHX_BehaviorType::Drift) driftTorque();
    moveCenterOfMass();
}

// In m/s along the truck's nose and negative when rolling backwards, unlike speed, which has no
// sign.
float VHX_CarControllerV3::forwardVelocity() const {
    return glm::dot(rigid_->velocity(), transform().forward());
}

// Averages only the wheels that exist: 10 and a missing partner give 10, not 5. With both missing
// the result is 0.
float VHX_CarControllerV3::averageWheelSpeed(bool front) const {
    const VHX_WheelCollider* a = (front ? FrontLeftWheelCollider : RearLeftWheelCollider).get();
    const VHX_WheelCollider* b = (front ? FrontRightWheelCollider : RearRightWheelCollider).get();
    float sum = 0.0f;
    int n = 0;
    for (const VHX_WheelCollider* w : {a, b}) {
        if (!w) continue;
        sum += w->wheelRPMToSpeed;
        ++n;
    }
    return n ? sum / static_cast<float>(n) : 0.0f;
}

// Works out what share of its top speed the engine should run at, from the wheels, the gas and the
// idle control, and moves the engine speed there in two stages. rawEngineRPM chases the target and
// engineRPM smooths it.
void VHX_CarControllerV3::engineStep(float dt) {
    speed = glm::length(rigid_->velocity()) * 3.6f * static_cast<float>(speedMult);
    // Narrows the steering with speed: from 40 degrees at rest to 10 at 100 km/h, the limit at 50
    // km/h is 25.
    steerAngle = clampedLerp(orgSteerAngle, highspeedsteerAngle,
                             safeDivide(speed, highspeedsteerAngleAtspeed));
    // Every drive type but FWD takes the rear wheels as the measure.
    const float w = averageWheelSpeed(_wheelTypeChoise == WheelType::FWD);
    // currentGear can exceed a table that has just become shorter, so the index is clamped.
    const std::size_t gear = static_cast<std::size_t>(
        std::clamp(currentGear, 0, static_cast<int>(maxSpeedForGear.size()) - 1));
    // Clutch 0 is fully engaged and 1 fully open. Engaged, with the wheels at 11 in a gear that
    // tops out at 22, the share is 0.5. The direction factor makes wheels turning backwards in
    // reverse count as positive, and neutral gives 0.
    const float driven = clamp01(safeDivide(
        (1.0f - clutchInput) * w * static_cast<float>(direction), maxSpeedForGear[gear]));
    // With the clutch open the wheels drop out and the gas revs the engine directly; idleInput,
    // set in clutchStep, keeps it from dying.
    const float load = clamp01(driven + _gasInput() * clutchInput + idleInput);
    const float top = maxEngineRPM * kRpmHeadroom;
    rawEngineRPM = engine::moveTowards(rawEngineRPM, top * load, engineInertia * 100.0f);
    // fuelInput is 0 when the engine is off, which drops the raw speed to 0 at once; engineRPM
    // then runs down through the smoothing below.
    rawEngineRPM = clampf(rawEngineRPM, 0.0f, std::max(top, 0.0f)) * fuelInput;
    // Smoothing is quicker at high revs. With steps of 0.02 s, engineRPM covers a tenth of the gap
    // near standstill and the whole gap at the red line.
    const float rate = clampedLerp(5.0f * dt, 50.0f * dt, safeDivide(rawEngineRPM, maxEngineRPM));
    engineRPM = clampedLerp(engineRPM, rawEngineRPM, rate);
    // Without autoReverse, braking to a halt does not lead straight into reverse: the brake must
    // first be let up below half at under 5 km/h. Between the two conditions the flag keeps its
    // last value.
    if (autoReverse() || (_brakeInput() < 0.5f && speed < 5.0f))
        canGoReverseNow = true;
    else if (_brakeInput() > 0.0f && forwardVelocity() > 1.0f)
        canGoReverseNow = false;
}

// Starts at most the changes that an automatic gearbox makes by itself; a manual one passes
// through without a shift.
void VHX_CarControllerV3::gearboxStep() {
    const bool automatic = automaticGear();
    const float fwd = forwardVelocity();
    if (!externalController) {
        // Tests the raw pedal, because _brakeInput swaps the pedals once the truck is in reverse.
        // A gear of -1 asks for reverse and 0 for first.
        if (brakeInput > kReverseBrake && fwd < kReverseSpeed && canGoReverseNow && automatic &&
            !semiAutomaticGear && !changingGear && direction != -1)
            startGearChange(-1);
        else if (brakeInput < kLeaveReverseBrake && fwd > -kReverseSpeed && direction == -1 &&
                 !changingGear && automatic)
            startGearChange(0);
    }
    if (automatic) {
        const VHX_WheelCollider* fl = FrontLeftWheelCollider.get();
        // Wheels that roll backwards block shifting up, so gaining speed in reverse, or sliding
        // back down a hill, does not climb through the gears.
        const bool rollingForward = fl && fl->wheelCollider() && fl->wheelCollider()->rpm() > 0.0f;
        // The gear test comes first: the top gear has no entry in targetSpeedForGear, and && stops
        // before the index is used.
        if (currentGear < totalGears - 1 && !changingGear &&
            speed >= kShiftUpShare * targetSpeedForGear[static_cast<std::size_t>(currentGear)] &&
            rollingForward && !(semiAutomaticGear && direction == -1))
            startGearChange(currentGear + 1);
        else if (currentGear > 0 && !changingGear &&
                 speed < kShiftDownShare *
                             targetSpeedForGear[static_cast<std::size_t>(currentGear - 1)] &&
                 direction != -1)
            startGearChange(currentGear - 1);
    }
    reversingSound();
}

// Sets the idle support and the clutch, from 0 engaged to 1 open. The next engineStep uses both.
void VHX_CarControllerV3::clutchStep(float dt) {
    // Grows as the engine falls below its minimum: at 400 rpm with a minimum of 800 it is 0.5, and
    // at 800 or above it is 0.
    idleInput =
        engineRunning && minEngineRPM > 0.0f ? clamp01(1.0f - engineRPM / minEngineRPM) : 0.0f;
    float target = 0.0f;
    if (currentGear == 0 && useClutchMarginAtFirstGear && launched < kLaunchedForClutch) {
        // 1 / speed: open until the truck rolls (the clamp below keeps it at most 1).
        target = 1.0f / std::max(speed, kStandstillKmh);
    } else if (currentGear == 0) {
        const float rear = averageWheelSpeed(false);
        // With an inertia of 0.25 and the rear wheels at half the shift speed, full gas aims for
        // 0.125. Without gas the target is 1, so the engine is not dragged down by slow wheels.
        const float m = clutchInertia * (1.0f - clamp01(safeDivide(rear, firstGearShiftSpeed())));
        target = clampedLerp(1.0f, m, std::abs(_gasInput()));
    } else {
        // In higher gears the clutch opens for the length of a gear change and is otherwise
        // engaged.
        target = changingGear ? 1.0f : 0.0f;
    }
    clutchInput = clampedLerp(clutchInput, target, 5.0f * dt);
    // These cases skip the smoothing and open the clutch at once, so that a held handbrake or
    // neutral does not tie the engine to the wheels.
    if (cutGas || handbrakeInput >= 0.1f || NGear) clutchInput = 1.0f;
    clutchInput = clamp01(clutchInput);
}

// Between 95 and 100 % of the red line cutGas keeps its value. With a limit of 7000 the gas goes
// at 7000 and returns only below 6650, so it does not switch at every step.
void VHX_CarControllerV3::revLimiter() {
    if (useRevLimiter && engineRPM >= maxEngineRPM)
        cutGas = true;
    else if (engineRPM < maxEngineRPM * kRevLimiterRelease)
        cutGas = false;
}

void VHX_CarControllerV3::turboStep(float dt) {
    if (!useTurbo) return;
    // The tenth power keeps the boost low until gas or revs are near full: gas of 0.8 adds about 3
    // of the possible 30. The sum could reach 60 and is therefore clamped.
    const float target = clampf(30.0f * std::pow(_gasInput(), 10.0f) +
                                    30.0f * std::pow(safeDivide(engineRPM, maxEngineRPM), 10.0f),
                                0.0f, 30.0f);
    turboBoost = clampedLerp(turboBoost, target, 10.0f * dt);
}

// Either burns the store or counts time towards its refill. Burning resets the timer, so a new
// burst starts the 3 s wait again.
void VHX_CarControllerV3::boostStep(float dt) {
    if (!useNOS) return;
    // Burning stops at about 5, the same level below which _boostInput and boostThrottle ignore
    // the boost.
    if (boostInput > kBoostBurnInput && _gasInput() >= kBoostBurnGas && NoS > kBoostMinStore) {
        NoS -= NoSConsumption * dt;
        showBoostMarker(true);
        if (float* distance = followDistance()) {
            if (*distance < kBoostCameraMaxDistance) *distance += kBoostCameraRate * dt;
        }
        NoSRegenerateTime = 0.0f;
        return;
    }
    if (NoS < kBoostFullStore && NoSRegenerateTime > kBoostRefillDelay) {
        // The marker is hidden when the refill begins, so it stays visible during the wait after a
        // burn.
        showBoostMarker(false);
        // A consumption of 30 per second is refilled at 20 per second.
        NoS += NoSConsumption * kBoostRefillShare * dt;
    }
    NoSRegenerateTime += dt;
}

void VHX_CarControllerV3::fuelStep(float dt) {
    // At 5000 rpm and a rate of 0.1 the tank loses 0.05 per second. A capacity of 0 or below
    // leaves the tank empty, which stops the engine in the line below.
    fuelTank = clampf(fuelTank - engineRPM / kFuelRpmDivisor * fuelConsumptionRate * dt, 0.0f,
                      std::max(fuelTankCapacity, 0.0f));
    stopWhenTankEmpty();
}

void VHX_CarControllerV3::stopWhenTankEmpty() {
    // An empty tank stops the engine whether or not the fuel model drains it.
    if (fuelTank > 0.0f) return;
    fuelInput = 0.0f;
    engineRunning = false;
}

void VHX_CarControllerV3::heatStep(float dt) {
    // At 5000 rpm with a heat rate of 1 and a cool rate of 3, heat rises 0.5 and falls 0.3 per
    // second; above the water threshold a further 3 per second is taken off.
    engineHeat += engineRPM / kFuelRpmDivisor * engineHeatRate * dt;
    if (engineHeat > engineCoolingWaterThreshold) engineHeat -= engineCoolRate * dt;
    engineHeat -= engineCoolRate * kHeatAlwaysCoolShare * dt;
    engineHeat = clampf(engineHeat, kHeatMin, kHeatMax);
}

void VHX_CarControllerV3::driftTorque() {
    const VHX_WheelCollider* rl = RearLeftWheelCollider.get();
    if (!rl || !rl->wheelCollider() || !rl->wheelCollider()->isGrounded()) return;
    // Acceleration mode ignores the body's inertia, so the push turns a heavy truck as fast as a
    // light one. In reverse the direction factor turns it the other way.
    rigid_->addRelativeTorque(
        Vec3(0.0f, steerInput * _gasInput() * static_cast<float>(direction), 0.0f),
        engine::ForceMode::Acceleration);
}

void VHX_CarControllerV3::moveCenterOfMass() {
    const engine::GameObject* com = COM.get();
    // Without a marker the body keeps the centre of mass it has.
    if (!com) return;
    // The marker is read back through the body's pose, which carries rounding noise; moving
    // the body's centre for that noise rebuilds it and drops the forces added this step
    // (the anti-roll bars, the Drift torque).
    const Vec3 local = transform().inverseTransformPoint(com->transform().position());
    if (glm::length(local - rigid_->centerOfMass()) > kComTolerance) rigid_->setCenterOfMass(local);
}

// ---- stability steps --------------------------------------------------------------------

namespace {

// False for a missing wheel, a wheel without a collider and one in the air; only after true may
// the caller use the wheel and the hit.
bool groundHit(const engine::Ref<VHX_WheelCollider>& w, engine::WheelHit& hit) {
    return w && w->wheelCollider() && w->wheelCollider()->getGroundHit(hit);
}

// 1 fully extended (or in the air), 0 fully compressed, measured from the top of the
// suspension so a wheel hung below a moved `center` reads the same as one at the origin.
float suspensionTravel(const VHX_WheelCollider& w, const engine::WheelHit& hit) {
    const engine::WheelCollider& wc = *w.wheelCollider();
    // With the centre at 0, a radius of 0.5 and a suspension of 0.2, ground 0.7 below gives 1 and
    // ground 0.6 below gives 0.5.
    const float below = wc.def().center.y - w.transform().inverseTransformPoint(hit.point).y;
    return safeDivide(below - wc.radius(), wc.suspensionDistance());
}

float sidewaysSlipOf(const engine::Ref<VHX_WheelCollider>& w) {
    engine::WheelHit hit;
    return groundHit(w, hit) ? hit.sidewaysSlip : 0.0f;
}

// Turning speed about the truck's own up axis in radians per second, so a truck on a slope is
// measured in its own plane.
float yawRate(const engine::Rigidbody& body) {
    return glm::dot(body.angularVelocity(), body.transform().up());
}

}  // namespace

// Records which wheels touch the ground, for shadow() among others, and resists body roll and
// pitch by comparing the suspension of paired wheels.
void VHX_CarControllerV3::antiRollBars() {
    struct Corner {
        VHX_WheelCollider* wheel = nullptr;
        bool grounded = false;
        // A wheel in the air counts as fully extended. Its pointer stays null, so it may be used
        // only where grounded is true.
        float travel = 1.0f;
    };
    auto corner = [](const engine::Ref<VHX_WheelCollider>& w) {
        Corner c;
        engine::WheelHit hit;
        if (!groundHit(w, hit)) return c;
        c.wheel = w.get();
        c.grounded = true;
        c.travel = suspensionTravel(*c.wheel, hit);
        return c;
    };
    const Corner fl = corner(FrontLeftWheelCollider);
    const Corner fr = corner(FrontRightWheelCollider);
    const Corner rl = corner(RearLeftWheelCollider);
    const Corner rr = corner(RearRightWheelCollider);
    groundedFL = fl.grounded;
    groundedFR = fr.grounded;
    groundedRL = rl.grounded;
    groundedRR = rr.grounded;
    // Each bar pushes the more extended wheel's corner down and the other's up; a wheel in
    // the air takes no push, its partner on the ground still does.
    auto bar = [this](const Corner& a, const Corner& b, float stiffness) {
        if (stiffness == 0.0f) return;
        // With travel of 0.8 and 0.5 and a stiffness of 10000, the force is 3000: down on the
        // first corner and up on the second.
        const float f = (a.travel - b.travel) * stiffness;
        if (a.grounded)
            rigid_->addForceAtPosition(a.wheel->transform().up() * -f,
                                       a.wheel->transform().position());
        if (b.grounded)
            rigid_->addForceAtPosition(b.wheel->transform().up() * f,
                                       b.wheel->transform().position());
    };
    bar(fl, fr, antiRollFrontHorizontal);
    bar(rl, rr, antiRollRearHorizontal);
    // These two join the front and rear wheel of one side, which resists pitching under gas and
    // brakes.
    bar(fl, rl, antiRollVertical);
    bar(fr, rr, antiRollVertical);
}

// Takes the rear right wheel as the measure for the whole truck; in the air its slip is 0 and both
// values clear.
void VHX_CarControllerV3::driftValues() {
    const float slip = sidewaysSlipOf(RearRightWheelCollider);
    driftingNow = std::abs(slip) > kDriftSlip;
    driftAngle = speed > kCounterSteerFromKmh ? slip * kCounterSteerShare : 0.0f;
}

// Turns the truck towards where its wheels point and bends its velocity along with the heading.
// Two child objects serve as direction markers, one for the steering and one for the smoothed
// turn, and the angle between them sets the push.
void VHX_CarControllerV3::steerHelper() {
    // Made on first use, and again if either marker is gone.
    if (!steeringDirection || !velocityDirection) {
        auto marker = [this](std::string_view name, Vec3 at) {
            engine::GameObject& m = runtime().createObject(std::string(name), &transform());
            m.transform().setLocalPosition(at);
            m.transform().setLocalScale(Vec3(0.1f, 0.1f, 3.0f));
            return engine::Ref<engine::GameObject>(&m);
        };
        steeringDirection = marker(ObjectNames::kSteeringDirection, Vec3(1.0f, 2.0f, 0.0f));
        velocityDirection = marker(ObjectNames::kVelocityDirection, Vec3(-1.0f, 2.0f, 0.0f));
    }
    for (const auto& ref : allWheels_) {
        const VHX_WheelCollider* w = ref.get();
        if (!w) continue;  // destroyed: the others still steer the truck
        engine::WheelHit hit;
        // One wheel in the air ends the helper for this step. oldRotation then keeps the heading
        // from before the jump, and the jump limit below discards a large turn made in flight.
        if (!w->wheelCollider() || !w->wheelCollider()->getGroundHit(hit) ||
            hit.normal == Vec3(0.0f))
            return;
    }
    const float dt = time().deltaTime();
    const float fwd = forwardVelocity();
    // Turning at 0.5 rad/s while moving forward at 1 m/s or more gives about 29 degrees; driving
    // backwards flips the sign, and near standstill it fades to 0.
    velocityAngle = yawRate(*rigid_) * clampf(fwd, -1.0f, 1.0f) * engine::kRadToDeg;
    engine::Transform& vel = velocityDirection->transform();
    engine::Transform& steer = steeringDirection->transform();
    const engine::Quat velTarget = engine::angleAxis(
        clampf(velocityAngle * kVelocityMarkerShare, -kVelocityMarkerMaxDeg, kVelocityMarkerMaxDeg),
        Vec3(0, 1, 0));
    vel.setLocalRotation(
        glm::slerp(vel.localRotation(), velTarget, clamp01(kVelocityMarkerRate * dt)));
    const VHX_WheelCollider* fl = FrontLeftWheelCollider.get();
    const float flSteer = fl && fl->wheelCollider() ? fl->wheelCollider()->steerAngle() : 0.0f;
    steer.setLocalRotation(engine::angleAxis(flSteer, Vec3(0, 1, 0)));
    // For turns about y within half a circle, the y part of the rotation grows with the angle, so
    // comparing the two tells which marker points further round.
    const float s = steer.localRotation().y > vel.localRotation().y ? 1.0f : -1.0f;
    const float a = engine::angleBetween(steer.rotation(), vel.rotation());
    // The turn is a change of yaw rate per step of the settings' length: scaled by the
    // step, so a shorter step does not add it more often per second.
    const float perStep = safeDivide(dt, kHelperReferenceStep);
    // With a strength of 0.1, 12 degrees between the markers and 10 m/s or more, a step of 0.02 s
    // adds 0.02 rad/s of yaw.
    rigid_->addRelativeTorque(
        Vec3(0.0f,
             steerHelperAngularVelStrength * s * a *
                 (clampf(fwd, -kHelperSpeedClamp, kHelperSpeedClamp) / kHelperYawDivisor) * perStep,
             0.0f),
        engine::ForceMode::VelocityChange);
    // Wrapped, so turning through north is not read as a jump of almost a full circle.
    const float heading = transform().eulerAngles().y;
    const float turned = engine::deltaAngle(oldRotation, heading);
    if (std::abs(turned) < kHeadingJumpDeg) {
        // A turn of 4 degrees with a strength of 0.5 rotates the velocity by 1 degree. Its length
        // is unchanged, so the helper neither speeds up nor slows the truck.
        const engine::Quat q =
            engine::angleAxis(turned * steerHelperLinearVelStrength / 2.0f, Vec3(0, 1, 0));
        rigid_->setVelocity(q * rigid_->velocity());
    }
    oldRotation = heading;
}

void VHX_CarControllerV3::tractionHelperStep() {
    const Vec3 up = transform().up();
    Vec3 v = rigid_->velocity();
    // Removes the part along the truck's up axis, so bouncing on the suspension is not taken for
    // sliding.
    v -= up * glm::dot(v, up);
    const float len = glm::length(v);
    // Standing still there is no sliding direction: leave the tyres their full grip.
    angle = len > 1e-4f
                ? -std::asin(
                      clampf(glm::dot(glm::cross(transform().forward(), v / len), up), -1.0f, 1.0f))
                : 0.0f;
    angularVelo = yawRate(*rigid_);
    for (const auto& ref : {FrontLeftWheelCollider, FrontRightWheelCollider}) {
        VHX_WheelCollider* w = ref.get();
        if (!w || !w->wheelCollider()) continue;
        // The product is negative when the front wheels point to the side the truck is moving
        // towards. Sideways grip then drops with the yaw rate: a strength of 0.1 at 2 rad/s leaves
        // 0.8. In other cases full grip returns.
        w->tractionHelpedSidewaysStiffness =
            angle * w->wheelCollider()->steerAngle() < 0.0f
                ? 1.0f - clamp01(tractionHelperStrength * std::abs(angularVelo))
                : 1.0f;
    }
}

void VHX_CarControllerV3::espCheck() {
    // The slips are added with their signs, so two wheels slipping the same way by 0.2 and 0.1
    // count as 0.3, while opposite slips cancel. This step only sets flags and applies no force.
    frontSlip = sidewaysSlipOf(FrontLeftWheelCollider) + sidewaysSlipOf(FrontRightWheelCollider);
    rearSlip = sidewaysSlipOf(RearLeftWheelCollider) + sidewaysSlipOf(RearRightWheelCollider);
    underSteering = std::abs(frontSlip) >= ESPThreshold;
    overSteering = std::abs(rearSlip) >= ESPThreshold;
    ESPAct = underSteering || overSteering;
}

void VHX_CarControllerV3::autoReset() {
    if (!rigid_) return;
    const float roll = transform().eulerAngles().z;
    // Angles run from 0 to 360, so a truck on either side, at 90 or 270 degrees, counts, while a
    // lean of -30 degrees reads as 330 and does not. Kinematic bodies are left alone.
    if (speed < kResetBelowKmh && !rigid_->isKinematic() && roll > kUpsideDownFromDeg &&
        roll < kUpsideDownToDeg)
        resetTime += time().deltaTime();
    if (resetTime <= kResetAfterS) return;
    const Vec3 at = transform().position();
    // Keeps the heading and drops roll and pitch, so the truck faces the way it did before.
    transform().setRotation(engine::angleAxis(transform().eulerAngles().y, Vec3(0, 1, 0)));
    transform().setPosition(at + Vec3(0.0f, kResetLift, 0.0f));
    resetTime = 0.0f;
}

// ---- gear changes -----------------------------------------------------------------------

void VHX_CarControllerV3::GearShiftUp() {
    if (currentGear >= totalGears - 1 || changingGear) return;
    // From reverse the next gear up is first, not second, because reverse is held as gear 0 with
    // direction -1.
    startGearChange(direction == -1 ? 0 : currentGear + 1);
}

void VHX_CarControllerV3::GearShiftDown() {
    if (currentGear < 0) return;
    // From first gear this asks for -1, which ChangeGear takes as reverse.
    startGearChange(currentGear - 1);
}

void VHX_CarControllerV3::startGearChange(int gear) {
    startRoutine(ChangeGear(gear), "ChangeGear");
}

engine::Routine VHX_CarControllerV3::ChangeGear(int gear) {
    // Stays set for the whole wait, during which _gasInput gives 0 and gearboxStep starts no other
    // change.
    changingGear = true;
    if (settings().useTelemetry) engine::Log::info("Shifted to: " + std::to_string(gear));
    co_await engine::waitSeconds(gearShiftingDelay);
    if (gear == -1) {
        currentGear = 0;
        // Reverse uses the tables of first gear with the direction turned round. Neutral is read
        // after the wait, so a key pressed during the change still counts.
        direction = NGear ? 0 : -1;
    } else {
        // totalGears may have changed during the wait, so the gear is limited to those that exist
        // now.
        currentGear = std::clamp(gear, 0, std::max(totalGears, 1) - 1);
        direction = NGear ? 0 : 1;
    }
    changingGear = false;
}

// ---- frame step -------------------------------------------------------------------------

void VHX_CarControllerV3::update() {
    const float dt = time().deltaTime();
    cameraPullBack(dt);
    // Acts on the boost value of the frame before. Keyboard input read further down overwrites
    // gasInput, and the call in fixedUpdate applies the throttle again.
    boostThrottle();
    shadow();
    // With an external controller neither branch runs, so the inputs it wrote stay in place.
    if (canControl && !externalController) {
        readInputs();
    } else if (!canControl && !externalController) {
        gasInput = 0.0f;
        brakeInput = 0.0f;
        // A truck without control is held by its handbrake; steerInput keeps its last value.
        handbrakeInput = 1.0f;
        boostInput = 1.0f;
    }
    vehicleSounds();
    if (settings().autoReset) autoReset();
    visuals();
    updateLaunched(dt);
}

// Null when there is no follow camera. The pointer leads into the camera component, so it is to be
// used at once and not kept.
float* VHX_CarControllerV3::followDistance() {
    engine::GameObject* cam = runtime().find(ObjectNames::kFollowCamera);
    auto* follow = cam ? cam->getComponent<VHX_Camera>() : nullptr;
    return follow ? &follow->followDistance : nullptr;
}

void VHX_CarControllerV3::showBoostMarker(bool on) {
    engine::GameObject* marker = Bostshashka.get();
    // Only the first child is switched, so a marker without children is ignored.
    if (!marker || marker->transform().childCount() == 0) return;
    marker->transform().child(0)->gameObject().setActive(on);
}

void VHX_CarControllerV3::cameraPullBack(float dt) {
    if (!camreverser) return;
    showBoostMarker(false);
    float* distance = followDistance();
    // With no camera camreverser stays set, and the pull-back is tried again in the next frame.
    if (!distance) return;
    *distance -= kCameraReturnRate * dt;
    // From the boost distance of 28 the way back to 17 takes about 1.6 s.
    if (*distance <= kCameraReturnDistance) camreverser = false;
}

void VHX_CarControllerV3::boostThrottle() {
    if (useNOS && NoS > kBoostMinStore && _gasInput() >= 0.0f && boostInput >= kBoostThrottleInput)
        gasInput = 1.0f;
}

void VHX_CarControllerV3::shadow() {
    engine::GameObject* carShadow = Carshadow.get();
    // The shadow goes only when both rear wheels are off the ground. It returns once the rear left
    // one is down; with just the rear right one down it keeps its state.
    if (!groundedRL && !groundedRR) {
        if (carShadow) carShadow->setActive(false);
        showshadow = true;
    } else if (showshadow && groundedRL) {
        if (carShadow) carShadow->setActive(true);
    }
}

void VHX_CarControllerV3::readInputs() {
    const VHX_Settings& s = settings();
    if (s.controllerType == VHX_ControllerType::Keyboard) {
        if (const engine::Input* input = runtime().service<engine::Input>()) {
            // Key names are turned into codes once, so names changed in the settings later are not
            // picked up by this truck.
            if (!keys_) keys_ = KeyBindings::of(s);
            auto held = [input](std::optional<engine::KeyCode> k) {
                // A binding without a key code counts as not held.
                return k && input->getKey(*k);
            };
            auto pressed = [input](std::optional<engine::KeyCode> k) {
                return k && input->getKeyDown(*k);
            };
            const float vertical = input->getAxis(s.verticalInput);
            // One axis serves both pedals: -0.6 makes gasInput -0.6, which _gasInput reads as 0,
            // and brakeInput 0.6.
            gasInput = vertical;
            brakeInput = clamp01(-vertical);
            handbrakeInput = held(keys_->handbrake) ? 1.0f : 0.0f;
            steerInput = input->getAxis(s.horizontalInput);
            boostInput = held(keys_->boost) ? kBoostKeyInput : 1.0f;
            if (pressed(keys_->startEngine)) {
                engineRunning = !engineRunning;
                // Both change together. With an empty tank the next physics step switches them off
                // again.
                fuelInput = engineRunning ? 1.0f : 0.0f;
            }
            NGear = held(keys_->neutral);
            // The shift keys work unless the gearbox shifts by itself.
            if (!automaticGear() || semiAutomaticGear) {
                if (pressed(keys_->shiftUp)) GearShiftUp();
                if (pressed(keys_->shiftDown)) GearShiftDown();
            }
        }
    }
    if (permanentGas) gasInput = 1.0f;
}

VHX_CarControllerV3::KeyBindings VHX_CarControllerV3::KeyBindings::of(const VHX_Settings& s) {
    return {engine::keyCodeFromName(s.handbrakeKB),   engine::keyCodeFromName(s.boostKB),
            engine::keyCodeFromName(s.startEngineKB), engine::keyCodeFromName(s.NGear),
            engine::keyCodeFromName(s.shiftGearUp),   engine::keyCodeFromName(s.shiftGearDown)};
}

// Rises by the gas demand per second and falls by 1 per second without it. Full gas reaches the
// clutch's threshold of 0.25 after a quarter of a second, half gas after half a second.
void VHX_CarControllerV3::updateLaunched(float dt) {
    if (_gasInput() >= kLaunchGas)
        launched += _gasInput() * dt;
    else
        launched -= dt;
    launched = clamp01(launched);
}

// ---- grip zones -------------------------------------------------------------------------

void VHX_CarControllerV3::onTriggerEnter(engine::Collider& other) {
    const bool down = other.gameObject().compareTag(Tags::kDownForce);
    const bool up = other.gameObject().compareTag(Tags::kUpForce);
    if (!down && !up) return;
    // The grip behaviour belongs to the gameplay code; it is switched by its type name.
    auto* grip =
        dynamic_cast<engine::Behaviour*>(gameObject().componentByTypeName(kGripBehaviourType));
    // The down-force zone switches the behaviour on and the up-force zone switches it off. It
    // stays that way after the truck leaves, until another such zone is entered or other code
    // changes it.
    if (grip) grip->setEnabled(down);
}
