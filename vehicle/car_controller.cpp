#include "vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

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

// The steering helper's yaw push: forward speed (m/s) clamped to ±kHelperSpeedClamp,
// over kHelperYawDivisor, per step of kHelperReferenceStep seconds.
constexpr float kHelperSpeedClamp = 10.0f;
constexpr float kHelperYawDivisor = 600.0f;
constexpr float kHelperReferenceStep = 0.02f;

// The centre of mass follows its marker once it has moved more than this, m.
constexpr float kComTolerance = 1e-4f;

float safeDivide(float a, float b) {
    return b != 0.0f && std::isfinite(b) ? a / b : 0.0f;
}

}  // namespace

// ---- declaration ------------------------------------------------------------------------

void VHX_CarControllerV3::describe(engine::Visitor& v) {
    v.field("_wheelTypeChoise", _wheelTypeChoise);
    v.field("biasedWheelTorque", biasedWheelTorque);
    v.field("engineTorque", engineTorque);
    v.field("brakeTorque", brakeTorque);
    v.field("minEngineRPM", minEngineRPM);
    v.field("maxEngineRPM", maxEngineRPM);
    v.field("engineInertia", engineInertia);
    v.field("useRevLimiter", useRevLimiter);
    v.field("useClutchMarginAtFirstGear", useClutchMarginAtFirstGear);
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

float VHX_CarControllerV3::_gasInput() const {
    if (fuelTank <= 0.0f || fuelInput <= 0.0f || changingGear || cutGas) return 0.0f;
    if (automaticGear() && !semiAutomaticGear)
        return direction == 1 ? clamp01(gasInput) : clamp01(brakeInput);
    return clamp01(gasInput);
}

float VHX_CarControllerV3::_brakeInput() const {
    if (automaticGear() && !semiAutomaticGear) {
        if (cutGas) return 0.0f;
        return direction == 1 ? clamp01(brakeInput) : clamp01(gasInput);
    }
    return clamp01(brakeInput);
}

float VHX_CarControllerV3::_boostInput() const {
    return useNOS && NoS > 5.0f && _gasInput() >= 0.0f ? boostInput : 1.0f;
}

float VHX_CarControllerV3::_steerInput() const {
    return steerInput + (applyCounterSteering ? driftAngle * counterSteeringFactor : 0.0f);
}

float VHX_CarControllerV3::firstGearShiftSpeed() const {
    if (!targetSpeedForGear.empty()) return targetSpeedForGear[0];
    // One gear has no shift speed; launch against where its shift would be.
    return maxspeed * gearShiftingThreshold / static_cast<float>(std::max(totalGears, 1));
}

// ---- set-up -----------------------------------------------------------------------------

void VHX_CarControllerV3::awake() {
    if (auto* assets = runtime().service<VehicleAssets>()) assets->currentVehicle = this;
    const VHX_Settings& s = settings();
    if (s.overrideFixedTimeStep) runtime().time().setFixedDeltaTime(s.fixedTimeStep);
    rigid_ = gameObject().getComponent<engine::Rigidbody>();
    if (rigid_) rigid_->setMaxAngularVelocity(s.maxAngularVelocity);
    collectWheels();
    orgSteerAngle = steerAngle;
    gearTables();
    if (runEngineAtAwake() || externalController) {
        engineRunning = true;
        fuelInput = 1.0f;
    }
    applyBehaviorPreset();
}

void VHX_CarControllerV3::collectWheels() {
    allWheels_.clear();
    const engine::Ref<VHX_WheelCollider> fixed[] = {FrontLeftWheelCollider, FrontRightWheelCollider,
                                                    RearLeftWheelCollider, RearRightWheelCollider};
    const engine::Ref<engine::GameObject> models[] = {
        FrontLeftWheelTransform, FrontRightWheelTransform, RearLeftWheelTransform,
        RearRightWheelTransform};
    for (int i = 0; i < 4; ++i) {
        if (VHX_WheelCollider* w = fixed[i].get()) {
            w->wheelModel = models[i];
            allWheels_.push_back(w);
        }
    }
    for (std::size_t i = 0; i < ExtraRearWheelsCollider.size(); ++i) {
        VHX_WheelCollider* w = ExtraRearWheelsCollider[i].get();
        if (!w) continue;
        if (i < ExtraRearWheelsTransform.size()) w->wheelModel = ExtraRearWheelsTransform[i];
        allWheels_.push_back(w);
    }
}

void VHX_CarControllerV3::applyBehaviorPreset() {
    auto atLeast = [](float& v, float lo) { v = std::max(v, lo); };
    auto clampTo = [](float& v, float lo, float hi) { v = clampf(v, lo, hi); };
    auto aidsOff = [this] { ABS = TCS = ESP = false; };
    switch (settings().behaviorType) {
        case VHX_BehaviorType::Simulator:
            atLeast(antiRollFrontHorizontal, 1000.0f);
            atLeast(antiRollRearHorizontal, 1000.0f);
            break;
        case VHX_BehaviorType::Racing:
            steeringHelper = tractionHelper = true;
            clampTo(steerHelperLinearVelStrength, 0.25f, 1.0f);
            clampTo(steerHelperAngularVelStrength, 0.25f, 1.0f);
            clampTo(tractionHelperStrength, 0.25f, 1.0f);
            atLeast(antiRollFrontHorizontal, 10000.0f);
            atLeast(antiRollRearHorizontal, 10000.0f);
            break;
        case VHX_BehaviorType::SemiArcade:
            tractionHelper = steeringHelper = true;
            aidsOff();
            clampTo(steerHelperLinearVelStrength, 0.5f, 1.0f);
            steerHelperAngularVelStrength = 1.0f;
            clampTo(tractionHelperStrength, 0.25f, 1.0f);
            atLeast(antiRollFrontHorizontal, 10000.0f);
            atLeast(antiRollRearHorizontal, 10000.0f);
            clampTo(gearShiftingDelay, 0.0f, 0.1f);
            break;
        case VHX_BehaviorType::Drift:
            tractionHelper = steeringHelper = true;
            aidsOff();
            clampTo(highspeedsteerAngle, 40.0f, 50.0f);
            clampTo(highspeedsteerAngleAtspeed, 100.0f, std::max(maxspeed, 100.0f));
            steerHelperAngularVelStrength = 0.05f;
            steerHelperLinearVelStrength = 0.0f;
            tractionHelperStrength = 0.05f;
            atLeast(engineTorque, 2000.0f);
            atLeast(antiRollFrontHorizontal, 1000.0f);
            atLeast(antiRollRearHorizontal, 1000.0f);
            clampTo(gearShiftingDelay, 0.0f, 0.15f);
            if (rigid_) rigid_->setAngularDrag(clampf(rigid_->angularDrag(), 0.5f, 1.0f));
            break;
        case VHX_BehaviorType::Fun:
            tractionHelper = steeringHelper = true;
            aidsOff();
            clampTo(steerHelperLinearVelStrength, 0.5f, 1.0f);
            steerHelperAngularVelStrength = 1.0f;
            clampTo(highspeedsteerAngle, 30.0f, 50.0f);
            clampTo(highspeedsteerAngleAtspeed, 100.0f, std::max(maxspeed, 100.0f));
            atLeast(antiRollFrontHorizontal, 20000.0f);
            atLeast(antiRollRearHorizontal, 20000.0f);
            clampTo(gearShiftingDelay, 0.0f, 0.1f);
            break;
        case VHX_BehaviorType::Custom:
            break;
    }
}

void VHX_CarControllerV3::start() {
    Bostshashka = runtime().findWithTag("booost");
    Carshadow = runtime().findWithTag("shadow");
    // The steering helper's first step compares against where the truck stands now.
    oldRotation = transform().eulerAngles().y;
}

// ---- gear tables ------------------------------------------------------------------------

void VHX_CarControllerV3::gearTables() {
    const auto gears = static_cast<std::size_t>(std::max(totalGears, 1));
    if (maxSpeedForGear.size() != gears) maxSpeedForGear.assign(gears, 0.0f);
    if (targetSpeedForGear.size() != gears - 1) targetSpeedForGear.assign(gears - 1, 0.0f);
    const float n = static_cast<float>(gears);
    for (std::size_t i = 0; i < gears; ++i)
        maxSpeedForGear[i] = maxspeed * 1.1f * static_cast<float>(i + 1) / n;
    if (autoGenerateTargetSpeedsForChangingGear) {
        for (std::size_t i = 0; i + 1 < gears; ++i)
            targetSpeedForGear[i] =
                maxspeed * gearShiftingThreshold * static_cast<float>(i + 1) / n;
    }
    if (autoGenerateGearCurves &&
        (orgMaxSpeed != maxspeed || orgGearShiftingThreshold != gearShiftingThreshold ||
         engineTorqueCurve.size() != gears))
        createGearCurves();
}

void VHX_CarControllerV3::createGearCurves() {
    if (totalGears < 1) {
        engine::Log::error(
            "You are trying to set your vehicle gear to 0 or below! Why you trying to do this???");
        totalGears = 1;
        return;
    }
    const float n = static_cast<float>(totalGears);
    engineTorqueCurve.assign(static_cast<std::size_t>(totalGears), VHX_TorqueCurve{});
    currentGear = 0;
    for (int i = 0; i < totalGears; ++i) {
        VHX_TorqueCurve& c = engineTorqueCurve[static_cast<std::size_t>(i)];
        const float fi = static_cast<float>(i);
        c.addKey(0.0f, 1.0f);
        if (i == 0) {
            c.moveKey(0, 0.0f, 2.0f);
            c.addKey(maxSpeedForGear[0] / 5.0f, 2.5f);
            c.addKey(maxSpeedForGear[0], 0.0f);
        } else {
            c.moveKey(0, 0.0f, 1.0f + (0.05f - 1.0f) * (fi + 1.0f) / n);
            c.addKey(maxspeed * 0.5f * fi / n, 1.0f - 0.5f * fi / n);
            c.addKey(maxspeed * (fi + 1.0f) / n, 0.15f);
            c.addKey(2.0f * maxspeed * (fi + 1.0f) / n, -3.0f);
        }
    }
    orgMaxSpeed = maxspeed;
    orgGearShiftingThreshold = gearShiftingThreshold;
}

// ---- physics step -----------------------------------------------------------------------

void VHX_CarControllerV3::fixedUpdate() {
    if (!rigid_) return;
    const float dt = time().deltaTime();
    isSleeping = glm::length(rigid_->velocity()) < 0.01f && std::abs(_steerInput()) < 0.01f &&
                 std::abs(_gasInput()) < 0.01f && glm::length(rigid_->angularVelocity()) < 0.01f;
    gearTables();
    engineStep(dt);
    engineSounds();
    if (canControl) {
        gearboxStep();
        clutchStep(dt);
    }
    antiRollBars();
    driftValues();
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

float VHX_CarControllerV3::forwardVelocity() const {
    return glm::dot(rigid_->velocity(), transform().forward());
}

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

void VHX_CarControllerV3::engineStep(float dt) {
    speed = glm::length(rigid_->velocity()) * 3.6f * static_cast<float>(speedMult);
    steerAngle = clampedLerp(orgSteerAngle, highspeedsteerAngle,
                             safeDivide(speed, highspeedsteerAngleAtspeed));
    const float w = averageWheelSpeed(_wheelTypeChoise == WheelType::FWD);
    const std::size_t gear = static_cast<std::size_t>(
        std::clamp(currentGear, 0, static_cast<int>(maxSpeedForGear.size()) - 1));
    const float driven = clamp01(safeDivide(
        (1.0f - clutchInput) * w * static_cast<float>(direction), maxSpeedForGear[gear]));
    const float load = clamp01(driven + _gasInput() * clutchInput + idleInput);
    const float top = maxEngineRPM * 1.1f;
    rawEngineRPM = engine::moveTowards(rawEngineRPM, top * load, engineInertia * 100.0f);
    rawEngineRPM = clampf(rawEngineRPM, 0.0f, std::max(top, 0.0f)) * fuelInput;
    const float rate = clampedLerp(5.0f * dt, 50.0f * dt, safeDivide(rawEngineRPM, maxEngineRPM));
    engineRPM = clampedLerp(engineRPM, rawEngineRPM, rate);
    if (autoReverse() || (_brakeInput() < 0.5f && speed < 5.0f))
        canGoReverseNow = true;
    else if (_brakeInput() > 0.0f && forwardVelocity() > 1.0f)
        canGoReverseNow = false;
}

void VHX_CarControllerV3::gearboxStep() {
    const bool automatic = automaticGear();
    const float fwd = forwardVelocity();
    if (!externalController) {
        if (brakeInput > 0.9f && fwd < 1.0f && canGoReverseNow && automatic && !semiAutomaticGear &&
            !changingGear && direction != -1)
            startGearChange(-1);
        else if (brakeInput < 0.1f && fwd > -1.0f && direction == -1 && !changingGear && automatic)
            startGearChange(0);
    }
    if (automatic) {
        const VHX_WheelCollider* fl = FrontLeftWheelCollider.get();
        const bool rollingForward = fl && fl->wheelCollider() && fl->wheelCollider()->rpm() > 0.0f;
        if (currentGear < totalGears - 1 && !changingGear &&
            speed >= 0.9f * targetSpeedForGear[static_cast<std::size_t>(currentGear)] &&
            rollingForward && !(semiAutomaticGear && direction == -1))
            startGearChange(currentGear + 1);
        else if (currentGear > 0 && !changingGear &&
                 speed < 0.7f * targetSpeedForGear[static_cast<std::size_t>(currentGear - 1)] &&
                 direction != -1)
            startGearChange(currentGear - 1);
    }
    reversingSound();
}

void VHX_CarControllerV3::clutchStep(float dt) {
    idleInput =
        engineRunning && minEngineRPM > 0.0f ? clamp01(1.0f - engineRPM / minEngineRPM) : 0.0f;
    float target = 0.0f;
    if (currentGear == 0 && useClutchMarginAtFirstGear && launched < 0.25f) {
        // 1 / speed: open until the truck rolls (the clamp below keeps it at most 1).
        target = 1.0f / std::max(speed, kStandstillKmh);
    } else if (currentGear == 0) {
        const float rear = averageWheelSpeed(false);
        const float m = clutchInertia * (1.0f - clamp01(safeDivide(rear, firstGearShiftSpeed())));
        target = clampedLerp(1.0f, m, std::abs(_gasInput()));
    } else {
        target = changingGear ? 1.0f : 0.0f;
    }
    clutchInput = clampedLerp(clutchInput, target, 5.0f * dt);
    if (cutGas || handbrakeInput >= 0.1f || NGear) clutchInput = 1.0f;
    clutchInput = clamp01(clutchInput);
}

void VHX_CarControllerV3::revLimiter() {
    if (useRevLimiter && engineRPM >= maxEngineRPM)
        cutGas = true;
    else if (engineRPM < maxEngineRPM * 0.95f)
        cutGas = false;
}

void VHX_CarControllerV3::turboStep(float dt) {
    if (!useTurbo) return;
    const float target = clampf(30.0f * std::pow(_gasInput(), 10.0f) +
                                    30.0f * std::pow(safeDivide(engineRPM, maxEngineRPM), 10.0f),
                                0.0f, 30.0f);
    turboBoost = clampedLerp(turboBoost, target, 10.0f * dt);
}

void VHX_CarControllerV3::boostStep(float dt) {
    if (!useNOS) return;
    if (boostInput > 1.5f && _gasInput() >= 0.8f && NoS > 5.0f) {
        NoS -= NoSConsumption * dt;
        showBoostMarker(true);
        if (float* distance = followDistance()) {
            if (*distance < kBoostCameraMaxDistance) *distance += kBoostCameraRate * dt;
        }
        NoSRegenerateTime = 0.0f;
        return;
    }
    if (NoS < 200.0f && NoSRegenerateTime > 3.0f) {
        showBoostMarker(false);
        NoS += (NoSConsumption / 1.5f) * dt;
    }
    NoSRegenerateTime += dt;
}

void VHX_CarControllerV3::fuelStep(float dt) {
    fuelTank = clampf(fuelTank - engineRPM / 10000.0f * fuelConsumptionRate * dt, 0.0f,
                      std::max(fuelTankCapacity, 0.0f));
    if (fuelTank <= 0.0f) {
        fuelInput = 0.0f;
        engineRunning = false;
    }
}

void VHX_CarControllerV3::heatStep(float dt) {
    engineHeat += engineRPM / 10000.0f * engineHeatRate * dt;
    if (engineHeat > engineCoolingWaterThreshold) engineHeat -= engineCoolRate * dt;
    engineHeat -= engineCoolRate / 10.0f * dt;
    engineHeat = clampf(engineHeat, 15.0f, 120.0f);
}

void VHX_CarControllerV3::driftTorque() {
    const VHX_WheelCollider* rl = RearLeftWheelCollider.get();
    if (!rl || !rl->wheelCollider() || !rl->wheelCollider()->isGrounded()) return;
    rigid_->addRelativeTorque(
        Vec3(0.0f, steerInput * _gasInput() * static_cast<float>(direction), 0.0f),
        engine::ForceMode::Acceleration);
}

void VHX_CarControllerV3::moveCenterOfMass() {
    const engine::GameObject* com = COM.get();
    if (!com) return;
    // The marker is read back through the body's pose, which carries rounding noise; moving
    // the body's centre for that noise rebuilds it and drops the forces added this step
    // (the anti-roll bars, the Drift torque).
    const Vec3 local = transform().inverseTransformPoint(com->transform().position());
    if (glm::length(local - rigid_->centerOfMass()) > kComTolerance) rigid_->setCenterOfMass(local);
}

// ---- stability steps --------------------------------------------------------------------

namespace {

bool groundHit(const engine::Ref<VHX_WheelCollider>& w, engine::WheelHit& hit) {
    return w && w->wheelCollider() && w->wheelCollider()->getGroundHit(hit);
}

// 1 fully extended (or in the air), 0 fully compressed, measured from the top of the
// suspension so a wheel hung below a moved `center` reads the same as one at the origin.
float suspensionTravel(const VHX_WheelCollider& w, const engine::WheelHit& hit) {
    const engine::WheelCollider& wc = *w.wheelCollider();
    const float below = wc.def().center.y - w.transform().inverseTransformPoint(hit.point).y;
    return safeDivide(below - wc.radius(), wc.suspensionDistance());
}

float sidewaysSlipOf(const engine::Ref<VHX_WheelCollider>& w) {
    engine::WheelHit hit;
    return groundHit(w, hit) ? hit.sidewaysSlip : 0.0f;
}

float yawRate(const engine::Rigidbody& body) {
    return glm::dot(body.angularVelocity(), body.transform().up());
}

}  // namespace

void VHX_CarControllerV3::antiRollBars() {
    struct Corner {
        VHX_WheelCollider* wheel = nullptr;
        bool grounded = false;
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
    bar(fl, rl, antiRollVertical);
    bar(fr, rr, antiRollVertical);
}

void VHX_CarControllerV3::driftValues() {
    const float slip = sidewaysSlipOf(RearRightWheelCollider);
    driftingNow = std::abs(slip) > 0.25f;
    driftAngle = speed > 10.0f ? slip * 0.75f : 0.0f;
}

void VHX_CarControllerV3::steerHelper() {
    if (!steeringDirection || !velocityDirection) {
        auto marker = [this](const char* name, Vec3 at) {
            engine::GameObject& m = runtime().createObject(name, &transform());
            m.transform().setLocalPosition(at);
            m.transform().setLocalScale(Vec3(0.1f, 0.1f, 3.0f));
            return engine::Ref<engine::GameObject>(&m);
        };
        steeringDirection = marker("Steering Direction", Vec3(1.0f, 2.0f, 0.0f));
        velocityDirection = marker("Velocity Direction", Vec3(-1.0f, 2.0f, 0.0f));
    }
    for (const VHX_WheelCollider* w : allWheels_) {
        engine::WheelHit hit;
        if (!w->wheelCollider() || !w->wheelCollider()->getGroundHit(hit) ||
            hit.normal == Vec3(0.0f))
            return;
    }
    const float dt = time().deltaTime();
    const float fwd = forwardVelocity();
    velocityAngle = yawRate(*rigid_) * clampf(fwd, -1.0f, 1.0f) * 57.29578f;
    engine::Transform& vel = velocityDirection->transform();
    engine::Transform& steer = steeringDirection->transform();
    const engine::Quat velTarget =
        engine::angleAxis(clampf(velocityAngle / 3.0f, -45.0f, 45.0f), Vec3(0, 1, 0));
    vel.setLocalRotation(glm::slerp(vel.localRotation(), velTarget, clamp01(20.0f * dt)));
    const VHX_WheelCollider* fl = FrontLeftWheelCollider.get();
    const float flSteer = fl && fl->wheelCollider() ? fl->wheelCollider()->steerAngle() : 0.0f;
    steer.setLocalRotation(engine::angleAxis(flSteer, Vec3(0, 1, 0)));
    const float s = steer.localRotation().y > vel.localRotation().y ? 1.0f : -1.0f;
    const float a = engine::angleBetween(steer.rotation(), vel.rotation());
    // The turn is a change of yaw rate per step of the settings' length: scaled by the
    // step, so a shorter step does not add it more often per second.
    const float perStep = safeDivide(dt, kHelperReferenceStep);
    rigid_->addRelativeTorque(
        Vec3(0.0f,
             steerHelperAngularVelStrength * s * a *
                 (clampf(fwd, -kHelperSpeedClamp, kHelperSpeedClamp) / kHelperYawDivisor) * perStep,
             0.0f),
        engine::ForceMode::VelocityChange);
    // Wrapped, so turning through north is not read as a jump of almost a full circle.
    const float heading = transform().eulerAngles().y;
    const float turned = engine::deltaAngle(oldRotation, heading);
    if (std::abs(turned) < 10.0f) {
        const engine::Quat q =
            engine::angleAxis(turned * steerHelperLinearVelStrength / 2.0f, Vec3(0, 1, 0));
        rigid_->setVelocity(q * rigid_->velocity());
    }
    oldRotation = heading;
}

void VHX_CarControllerV3::tractionHelperStep() {
    const Vec3 up = transform().up();
    Vec3 v = rigid_->velocity();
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
        w->tractionHelpedSidewaysStiffness =
            angle * w->wheelCollider()->steerAngle() < 0.0f
                ? 1.0f - clamp01(tractionHelperStrength * std::abs(angularVelo))
                : 1.0f;
    }
}

void VHX_CarControllerV3::espCheck() {
    frontSlip = sidewaysSlipOf(FrontLeftWheelCollider) + sidewaysSlipOf(FrontRightWheelCollider);
    rearSlip = sidewaysSlipOf(RearLeftWheelCollider) + sidewaysSlipOf(RearRightWheelCollider);
    underSteering = std::abs(frontSlip) >= ESPThreshold;
    overSteering = std::abs(rearSlip) >= ESPThreshold;
    ESPAct = underSteering || overSteering;
}

void VHX_CarControllerV3::autoReset() {
    if (!rigid_) return;
    const float roll = transform().eulerAngles().z;
    if (speed < 5.0f && !rigid_->isKinematic() && roll > 60.0f && roll < 300.0f)
        resetTime += time().deltaTime();
    if (resetTime <= 3.0f) return;
    const Vec3 at = transform().position();
    transform().setRotation(engine::angleAxis(transform().eulerAngles().y, Vec3(0, 1, 0)));
    transform().setPosition(at + Vec3(0.0f, 3.0f, 0.0f));
    resetTime = 0.0f;
}

// ---- gear changes -----------------------------------------------------------------------

void VHX_CarControllerV3::GearShiftUp() {
    if (currentGear >= totalGears - 1 || changingGear) return;
    startGearChange(direction == -1 ? 0 : currentGear + 1);
}

void VHX_CarControllerV3::GearShiftDown() {
    if (currentGear < 0) return;
    startGearChange(currentGear - 1);
}

void VHX_CarControllerV3::startGearChange(int gear) {
    startRoutine(ChangeGear(gear), "ChangeGear");
}

engine::Routine VHX_CarControllerV3::ChangeGear(int gear) {
    changingGear = true;
    if (settings().useTelemetry) engine::Log::info("Shifted to: " + std::to_string(gear));
    co_await engine::waitSeconds(gearShiftingDelay);
    if (gear == -1) {
        currentGear = 0;
        direction = NGear ? 0 : -1;
    } else {
        currentGear = std::clamp(gear, 0, std::max(totalGears, 1) - 1);
        direction = NGear ? 0 : 1;
    }
    changingGear = false;
}

// ---- frame step -------------------------------------------------------------------------

void VHX_CarControllerV3::update() {
    const float dt = time().deltaTime();
    cameraPullBack(dt);
    boostThrottle();
    shadow();
    if (canControl && !externalController) {
        readInputs();
    } else if (!canControl && !externalController) {
        gasInput = 0.0f;
        brakeInput = 0.0f;
        handbrakeInput = 1.0f;
        boostInput = 1.0f;
    }
    vehicleSounds();
    if (settings().autoReset) autoReset();
    visuals();
    updateLaunched(dt);
}

float* VHX_CarControllerV3::followDistance() {
    engine::GameObject* cam = runtime().find("VHXCamera");
    auto* follow = cam ? cam->getComponent<VHX_Camera>() : nullptr;
    return follow ? &follow->followDistance : nullptr;
}

void VHX_CarControllerV3::showBoostMarker(bool on) {
    engine::GameObject* marker = Bostshashka.get();
    if (!marker || marker->transform().childCount() == 0) return;
    marker->transform().child(0)->gameObject().setActive(on);
}

void VHX_CarControllerV3::cameraPullBack(float dt) {
    if (!camreverser) return;
    showBoostMarker(false);
    float* distance = followDistance();
    if (!distance) return;
    *distance -= kCameraReturnRate * dt;
    if (*distance <= kCameraReturnDistance) camreverser = false;
}

void VHX_CarControllerV3::boostThrottle() {
    if (useNOS && NoS > 5.0f && _gasInput() >= 0.0f && boostInput >= 1.1f) gasInput = 1.0f;
}

void VHX_CarControllerV3::shadow() {
    engine::GameObject* carShadow = Carshadow.get();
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
            if (!keys_) keys_ = KeyBindings::of(s);
            auto held = [input](std::optional<engine::KeyCode> k) {
                return k && input->getKey(*k);
            };
            auto pressed = [input](std::optional<engine::KeyCode> k) {
                return k && input->getKeyDown(*k);
            };
            const float vertical = input->getAxis(s.verticalInput);
            gasInput = vertical;
            brakeInput = clamp01(-vertical);
            handbrakeInput = held(keys_->handbrake) ? 1.0f : 0.0f;
            steerInput = input->getAxis(s.horizontalInput);
            boostInput = held(keys_->boost) ? 2.5f : 1.0f;
            if (pressed(keys_->startEngine)) {
                engineRunning = !engineRunning;
                fuelInput = engineRunning ? 1.0f : 0.0f;
            }
            NGear = held(keys_->neutral);
            if (!automaticGear()) {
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

void VHX_CarControllerV3::updateLaunched(float dt) {
    if (_gasInput() >= 0.1f)
        launched += _gasInput() * dt;
    else
        launched -= dt;
    launched = clamp01(launched);
}

// ---- grip zones -------------------------------------------------------------------------

void VHX_CarControllerV3::onTriggerEnter(engine::Collider& other) {
    const bool down = other.gameObject().compareTag("DownForce");
    const bool up = other.gameObject().compareTag("UpForce");
    if (!down && !up) return;
    // The grip behaviour belongs to the gameplay code; it is switched by its type name.
    auto* grip =
        dynamic_cast<engine::Behaviour*>(gameObject().componentByTypeName("HandleTyreGrip"));
    if (grip) grip->setEnabled(down);
}
