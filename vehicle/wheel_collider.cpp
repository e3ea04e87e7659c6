/*
 * Runs one truck wheel: start() finds the truck and prepares the friction curves, fixedUpdate()
 * pushes drive, steering, brake and friction values into the engine's wheel collider, and update()
 * places the visible model. The step methods share now_, which fixedUpdate() fills first and
 * clears last, so they work only when called from it. Order matters inside the step: the wheel's
 * speed is computed before the drive torque that reads it, and ESP braking follows the pedal
 * brakes. The curves kept from set-up are the base that each step copies and scales, while TCSCut
 * and totalSlip carry over from one step to the next.
 */
#include "vehicle/wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/terrain_collider.h"
#include "engine/physics/wheel/wheel_collider.h"
#include "vehicle/car_controller.h"
#include "vehicle/vehicle_assets.h"

using engine::clamp01;
using engine::clampf;
using engine::WheelFrictionCurve;

namespace {

// Traction control's cut may grow by engineTorque × this per second, and shrink by
// engineTorque × the release per second.
constexpr float kTcsEngagePerSecond = 3.0f;
constexpr float kTcsReleasePerSecond = 1.0f;
// With fixed wheel colliders each wheel weighs a twentieth of its truck.
constexpr float kFixedWheelMassShare = 1.0f / 20.0f;
// wheelRPMToSpeed: rpm × radius / this (about km/h).
constexpr float kRpmToSpeedDivisor = 2.9f;
// The rear wheels brake with half the pedal's torque.
constexpr float kRearBrakeShare = 0.5f;
// A handbrake past 0.75 leaves the rear tyres 0.75 of their sideways grip.
constexpr float kHandbrakeGripFrom = 0.75f;
// Separate from the threshold above despite the equal number: that one is compared with the
// handbrake input, this one multiplies the sideways stiffness.
constexpr float kHandbrakeSidewaysGrip = 0.75f;
// Sideways speed (m/s) at which the Drift behaviour's curves reach their loose bound.
constexpr float kDriftLooseSpeed = 10.0f;

// curvesFor() fills this by position, so reordering the fields would silently change every preset.
struct CurveValues {
    float extremumSlip, extremumValue, asymptoteSlip, asymptoteValue;
};

// With replace false the collider's own curves stay in use; forcePointMin is read only when
// clampForcePoint is true.
struct BehaviorCurves {
    bool replace;
    CurveValues forward, sideways;
    bool clampForcePoint;
    float forcePointMin;
};

BehaviorCurves curvesFor(VHX_BehaviorType type) {
    switch (type) {
        case VHX_BehaviorType::Simulator:
            // A minimum of 0 still has an effect, because the clamp in setUp() also limits the
            // distance to at most 1.
            return {true, {0.2f, 1, 0.8f, 0.75f}, {0.25f, 1, 0.5f, 0.75f}, true, 0.0f};
        case VHX_BehaviorType::Racing:
            return {true, {0.2f, 1, 0.8f, 0.75f}, {0.3f, 1, 0.25f, 0.75f}, true, 0.25f};
        case VHX_BehaviorType::SemiArcade:
            return {true, {0.2f, 2, 2, 2}, {0.25f, 2, 2, 2}, false, 0.0f};
        case VHX_BehaviorType::Drift:
            return {true, {0.3f, 1, 0.8f, 1}, {0.3f, 1, 0.5f, 1}, true, 0.1f};
        case VHX_BehaviorType::Fun:
            return {true, {0.2f, 2, 2, 2}, {0.25f, 2, 2, 2}, true, 0.35f};
        case VHX_BehaviorType::Custom:
            break;
    }
    // Custom lands here, as would a value outside the enum: nothing is replaced and the force
    // point is left alone.
    return {false, {}, {}, false, 0.0f};
}

// Stiffness is deliberately not part of a preset, since friction() writes it from the ground entry
// on every step.
void setValues(WheelFrictionCurve& c, const CurveValues& v) {
    c.extremumSlip = v.extremumSlip;
    c.extremumValue = v.extremumValue;
    c.asymptoteSlip = v.asymptoteSlip;
    c.asymptoteValue = v.asymptoteValue;
}

}  // namespace

void VHX_WheelCollider::describe(engine::Visitor& v) {
    v.field("wheelModel", wheelModel);
    v.field("startSlipValue", startSlipValue);
    v.field("TCSMinRPM", TCSMinRPM);
    v.field("minForwardStiffness", minForwardStiffness);
    v.field("maxForwardStiffness", maxForwardStiffness);
    v.field("minSidewaysStiffness", minSidewaysStiffness);
    v.field("maxSidewaysStiffness", maxSidewaysStiffness);
    // Run-time values, for inspection and scripts.
    v.field("wheelRPMToSpeed", wheelRPMToSpeed);
    v.field("wheelSlipAmountForward", wheelSlipAmountForward);
    v.field("wheelSlipAmountSideways", wheelSlipAmountSideways);
    v.field("totalSlip", totalSlip);
    v.field("tractionHelpedSidewaysStiffness", tractionHelpedSidewaysStiffness);
    v.field("ABSAct", ABSAct);
    v.field("TCSAct", TCSAct);
    v.field("TCSCut", TCSCut);
}

// ---- set-up -----------------------------------------------------------------------------

void VHX_WheelCollider::start() {
    setUp();
}

// The search starts at the parent and stops at the nearest ancestor carrying a controller, so one
// on the wheel's own object is not found. A car_ that is already set is kept if this runs again.
void VHX_WheelCollider::setUp() {
    for (engine::Transform* t = transform().parent(); t && !car_; t = t->parent())
        car_ = t->gameObject().getComponent<VHX_CarControllerV3>();
    wheel_ = gameObject().getComponent<engine::WheelCollider>();
    rigid_ = car_ ? car_->rigid() : nullptr;
    // The handles are assigned before this exit, so update() can still move the model for a wheel
    // that has no truck, while fixedUpdate() does nothing without one.
    if (!wheel_ || !car_) return;
    const VHX_Settings& s = car_->settings();
    // A 2000 kg body gives each wheel 100 kg.
    if (s.useFixedWheelColliders && rigid_) wheel_->setMass(rigid_->mass() * kFixedWheelMassShare);
    // Read the collider's curves before any preset is applied: Custom uses them whole, and the
    // other behaviours overwrite only the four slip and value fields.
    forwardFrictionCurve = wheel_->forwardFriction();
    sidewaysFrictionCurve = wheel_->sidewaysFriction();
    const BehaviorCurves curves = curvesFor(s.behaviorType);
    if (curves.replace) {
        setValues(forwardFrictionCurve, curves.forward);
        setValues(sidewaysFrictionCurve, curves.sideways);
    }
    // With Fun's minimum of 0.35, a distance of 0.1 is raised to 0.35 and one of 1.4 is lowered to
    // 1.
    if (curves.clampForcePoint)
        wheel_->setForceAppPointDistance(
            clampf(wheel_->forceAppPointDistance(), curves.forcePointMin, 1.0f));
}

// Position is decided by identity with the controller's own references, so a wheel the controller
// doesn't list counts as neither front nor rear and gets no drive, steering or brake torque.
bool VHX_WheelCollider::isFront() const {
    return car_ && (car_->FrontLeftWheelCollider.get() == this ||
                    car_->FrontRightWheelCollider.get() == this);
}

bool VHX_WheelCollider::isRear() const {
    return car_ && (car_->RearLeftWheelCollider.get() == this ||
                    car_->RearRightWheelCollider.get() == this);
}

bool VHX_WheelCollider::isAnyRear() const {
    return isRear() || isExtraRear();
}

bool VHX_WheelCollider::isExtraRear() const {
    if (!car_) return false;
    return std::any_of(car_->ExtraRearWheelsCollider.begin(), car_->ExtraRearWheelsCollider.end(),
                       [this](const engine::Ref<VHX_WheelCollider>& w) { return w.get() == this; });
}

// ---- wheel step -------------------------------------------------------------------------

void VHX_WheelCollider::fixedUpdate() {
    VHX_CarControllerV3* car = car_.get();
    engine::WheelCollider* wheel = wheel_.get();
    engine::Rigidbody* rigid = rigid_.get();
    // On this exit no setter runs, so the collider keeps the torques, steering and friction it was
    // last given.
    if (!car || !wheel || !rigid || !car->isActiveAndEnabled() || car->isSleeping) return;
    // Filled by position in the order StepContext declares its members. The raw pointers are good
    // for this step only, which is why the handles are resolved again each time.
    now_ = {car, wheel, rigid, isFront(), isRear(), isExtraRear()};
    const float dt = time().deltaTime();
    // At 290 rpm, radius 0.5 and scale 1 this gives 50. The sign follows the rpm, so a wheel
    // turning backwards has a negative speed.
    wheelRPMToSpeed =
        wheel->rpm() * wheel->radius() / kRpmToSpeedDivisor * rigid->transform().lossyScale().y;
    driveTorque();
    if (now_.front) ApplySteering();
    brakes();
    espBraking();
    friction(dt);
    slipAndSkids(dt);
    now_ = {};
}

// The torque isn't divided among the driven wheels: under FWD, RWD and AWD each one is handed the
// full engineTorque.
void VHX_WheelCollider::driveTorque() {
    const float torque = now_.car->engineTorque;
    const bool front = now_.front;
    const bool rear = now_.rear;
    switch (now_.car->_wheelTypeChoise) {
        case VHX_CarControllerV3::WheelType::FWD:
            if (front) ApplyMotorTorque(torque);
            break;
        case VHX_CarControllerV3::WheelType::RWD:
            if (rear) ApplyMotorTorque(torque);
            break;
        case VHX_CarControllerV3::WheelType::AWD:
            if (front || rear || now_.extra) ApplyMotorTorque(torque);
            break;
        case VHX_CarControllerV3::WheelType::BIASED:
            // biasedWheelTorque is the rear percentage: at 60 with a torque of 500, each front
            // wheel gets 200 and each main rear wheel 300. Extra rear wheels take no part in this
            // split.
            if (front) ApplyMotorTorque(torque * (100.0f - now_.car->biasedWheelTorque) / 100.0f);
            if (rear) ApplyMotorTorque(torque * now_.car->biasedWheelTorque / 100.0f);
            break;
    }
    if (now_.car->applyEngineTorqueToExtraRearWheelColliders && now_.extra)
        ApplyMotorTorque(torque);
}

void VHX_WheelCollider::brakes() {
    const float brake = now_.car->brakeTorque;
    // Past half travel the handbrake replaces the pedal: with a brakeTorque of 2000 and an input
    // of 0.8, each rear wheel gets 1600.
    if (now_.car->handbrakeInput > 0.5f) {
        // The handbrake holds the rear; the front keeps whatever brake it had.
        if (now_.anyRear()) ApplyBrakeTorque(brake * now_.car->handbrakeInput);
        return;
    }
    // Clamped so the pedal can't ask for more than brakeTorque. Half pedal with a brakeTorque of
    // 2000 gives 1000 at a front wheel and 500 at a rear one.
    const float pedal = clamp01(now_.car->_brakeInput());
    if (now_.front) ApplyBrakeTorque(brake * pedal);
    if (now_.anyRear()) ApplyBrakeTorque(brake * pedal * kRearBrakeShare);
}

// Brakes single wheels to steady the truck. It runs after brakes(), and ApplyBrakeTorque() sets
// rather than adds, so for a wheel picked here this torque is the last one written.
void VHX_WheelCollider::espBraking() {
    if (!now_.car->ESP || now_.car->handbrakeInput >= 0.5f) return;
    const float k = now_.car->brakeTorque * now_.car->ESPStrength;
    // The sign of the slip picks the side: with k at 1000 and rearSlip at -0.2, the left wheel
    // gets 200 and the right one 0.
    if (now_.car->underSteering) {
        if (now_.car->FrontLeftWheelCollider.get() == this)
            ApplyBrakeTorque(k * std::max(-now_.car->rearSlip, 0.0f));
        if (now_.car->FrontRightWheelCollider.get() == this)
            ApplyBrakeTorque(k * std::max(now_.car->rearSlip, 0.0f));
    }
    // Mirror of the case above: the rear pair brakes, driven by the front axle's slip.
    if (now_.car->overSteering) {
        if (now_.car->RearLeftWheelCollider.get() == this)
            ApplyBrakeTorque(k * std::max(-now_.car->frontSlip, 0.0f));
        if (now_.car->RearRightWheelCollider.get() == this)
            ApplyBrakeTorque(k * std::max(now_.car->frontSlip, 0.0f));
    }
}

// Traction control cuts the raw torque first; clutch, boost, throttle and the gear's curve then
// scale what is left.
void VHX_WheelCollider::ApplyMotorTorque(float torque) {
    if (now_.car->TCS) torque -= tractionControlCut(torque);
    // Tested after the cut, so TCSCut keeps moving towards its target even while the torque is
    // forced to zero.
    if (now_.car->speed > now_.car->maxspeed || !now_.car->engineRunning) torque = 0.0f;
    const auto& curves = now_.car->engineTorqueCurve;
    const int gear = now_.car->currentGear;
    const float dir = static_cast<float>(now_.car->direction);
    // A gear without a curve yields no torque. The sign test must come first, because a negative
    // gear cast to size_t would become a huge index.
    const float curve = gear >= 0 && static_cast<std::size_t>(gear) < curves.size()
                            ? curves[static_cast<std::size_t>(gear)].evaluate(wheelRPMToSpeed * dir)
                            : 0.0f;
    // The direction counts twice: in reverse (-1) a wheel speed of -10 reads the curve at 10, and
    // the factor here then turns the torque backwards.
    now_.wheel->setMotorTorque(torque * (1.0f - now_.car->clutchInput) * now_.car->_boostInput() *
                               now_.car->_gasInput() * (curve * dir));
}

// Works out the cut wanted for the present slip, then moves the stored TCSCut towards it at a
// limited rate and returns that, not the wanted value.
float VHX_WheelCollider::tractionControlCut(float torque) {
    float wanted = 0.0f;
    engine::WheelHit hit;
    now_.wheel->getGroundHit(hit);
    if (std::abs(now_.wheel->rpm()) >= TCSMinRPM) {
        // Slip against the ground speed: forwardSlip stops near 1 as the tyre spins up,
        // so a cut of torque × forwardSlip never takes away enough on ice; this one
        // reaches the full cut once the tyre turns at twice the ground speed.
        const float slip = hit.forwardSlipRatio;
        const float cut = torque * slip * now_.car->TCSStrength;
        // The slip is signed here, so only positive slip can switch the flag on.
        TCSAct = slip > startSlipValue;
        // With a torque of 400 and strength 1, a slip of 0.5 wants a cut of 200. Below the start
        // value a positive slip wants none, while a slip of -0.2 gives -80, which is negated to a
        // wanted 80.
        wanted = TCSAct ? clampf(cut, 0.0f, now_.car->engineTorque)
                        : -clampf(cut, -now_.car->engineTorque, 0.0f);
    } else {
        // The wanted cut stays 0 at low rpm, so an earlier cut fades at the release rate instead
        // of vanishing at once.
        TCSAct = false;
    }
    // The cut is kept from step to step: it bites fast and lets go slowly, so the wheel
    // neither spins up again the step after a cut nor takes turns with it.
    const float dt = time().deltaTime();
    // The absolute value keeps the lower bound of the clamp below the upper one if engineTorque is
    // negative.
    const float range = std::abs(now_.car->engineTorque);
    // At an engineTorque of 400 and a 0.02 s step, one call can raise the cut by 24 or lower it by
    // 8, so going from 0 to 200 takes nine calls.
    TCSCut = clampf(wanted, TCSCut - range * kTcsReleasePerSecond * dt,
                    TCSCut + range * kTcsEngagePerSecond * dt);
    return TCSCut;
}

void VHX_WheelCollider::ApplySteering() {
    const float lock = now_.car->steerAngle;
    // Limits an input beyond ±1 to full lock: 40 degrees at 1.2 would be 48 and becomes 40. The
    // absolute values keep the bounds in order for a negative lock.
    now_.wheel->setSteerAngle(
        clampf(lock * now_.car->_steerInput(), -std::abs(lock), std::abs(lock)));
}

void VHX_WheelCollider::ApplyBrakeTorque(float torque) {
    // A handbrake pulled past 0.1 bypasses ABS, so it can lock the wheels.
    if (now_.car->ABS && now_.car->handbrakeInput <= 0.1f) {
        engine::WheelHit hit;
        now_.wheel->getGroundHit(hit);
        // clamp01 makes any torque from 1 upwards count as 1, so in practice the slip alone is
        // compared with the threshold; a torque of 0 gives a product of 0. At slip 0.4 and
        // threshold 0.35, a request for 800 is released to 0.
        if (std::abs(hit.forwardSlip) * clamp01(torque) >= now_.car->ABSThreshold) {
            ABSAct = true;
            torque = 0.0f;
        } else {
            ABSAct = false;
        }
    }
    now_.wheel->setBrakeTorque(torque);
}

// ---- ground friction --------------------------------------------------------------------

const VHX_GroundMaterials& VHX_WheelCollider::groundMaterials() const {
    // Read every step: the runtime's table is found once.
    if (!groundMaterials_) groundMaterials_ = &VehicleAssets::groundMaterialsOf(runtime());
    return *groundMaterials_;
}

// Uses the wheel_ handle rather than now_, because it is public and may be called outside a wheel
// step. Entry 0 is the default surface, also returned when the wheel touches nothing.
int VHX_WheelCollider::GetGroundMaterialIndex() const {
    engine::WheelHit hit;
    if (!wheel_ || !wheel_->getGroundHit(hit) || !hit.collider) return 0;
    const VHX_GroundMaterials& table = groundMaterials();
    int index = -1;
    // The loop runs to the end, so if several entries share a material the last one wins.
    for (std::size_t i = 0; i < table.frictions.size(); ++i) {
        if (table.frictions[i].groundMaterial == hit.collider->material())
            index = static_cast<int>(i);
    }
    if (index >= 0) return index;
    // Reached only when no entry names the material: an entry for the terrain's own material
    // therefore takes precedence over the splat map.
    if (table.useTerrainSplatMapForGroundFrictions &&
        hit.collider->material() == table.terrainPhysicMaterial)
        return splatLayerIndex(*hit.collider);
    return 0;
}

int VHX_WheelCollider::splatLayerIndex(const engine::Collider& ground) const {
    const auto* terrain = dynamic_cast<const engine::TerrainCollider*>(&ground);
    int x = 0;
    int z = 0;
    // The null test must stay first, since the ground may be a collider that isn't a terrain.
    if (!terrain || !terrain->splatCell(transform().position(), x, z)) return 0;
    int layer = 0;
    for (int i = 0; i < terrain->splatLayers(); ++i) {
        // The highest-numbered layer with any weight wins, not the heaviest: weights 0.9, 0 and
        // 0.1 select layer 2.
        if (terrain->splatWeight(x, z, i) > 0.0f) layer = i;
    }
    // A layer with no entry of its own grips like the default surface.
    const auto& frictions = groundMaterials().frictions;
    // Layer numbers index the frictions table directly, so the order of its entries must match the
    // terrain's layers.
    return static_cast<std::size_t>(layer) < frictions.size() ? layer : 0;
}

void VHX_WheelCollider::friction(float /*dt*/) {
    const auto& frictions = groundMaterials().frictions;
    // Without entries the collider keeps its present friction. The exit also protects the clamp
    // below, whose upper bound would be -1.
    if (frictions.empty()) return;
    const auto& ground = frictions[static_cast<std::size_t>(
        std::clamp(GetGroundMaterialIndex(), 0, static_cast<int>(frictions.size()) - 1))];
    const float h = now_.anyRear() && now_.car->handbrakeInput > kHandbrakeGripFrom
                        ? kHandbrakeSidewaysGrip
                        : 1.0f;
    // Work on copies: the drift factors multiply, and applied to the stored curves they would
    // compound step after step.
    WheelFrictionCurve forward = forwardFrictionCurve;
    WheelFrictionCurve sideways = sidewaysFrictionCurve;
    forward.stiffness = ground.forwardStiffness;
    // With the handbrake on, a ground stiffness of 1.2 and a helper factor of 0.5 give 0.75 × 1.2
    // × 0.5 = 0.45.
    sideways.stiffness = h * ground.sidewaysStiffness * tractionHelpedSidewaysStiffness;
    if (now_.car->settings().behaviorType == VHX_BehaviorType::Drift)
        driftFriction(forward, sideways);
    now_.wheel->setForwardFriction(forward);
    now_.wheel->setSidewaysFriction(sideways);
    now_.wheel->setWheelDampingRate(ground.damp);
    // The skid sound's clip and the ground particles follow `ground`: cosmetic, not yet drawn.
}

void VHX_WheelCollider::driftFriction(WheelFrictionCurve& forward,
                                      WheelFrictionCurve& sideways) const {
    // The faster the wheel slides sideways, the looser its curves: from the max bound at
    // rest to the min bound at kDriftLooseSpeed.
    const engine::Vec3 v = now_.rigid->pointVelocity(transform().position());
    // Only the speed along the wheel's right axis counts, in either direction: 5 m/s gives 0.5,
    // and from 10 m/s on it stays at 1.
    const float slide = clamp01(std::abs(glm::dot(v, transform().right())) / kDriftLooseSpeed);
    // The maximum is passed first because grip falls as the slide grows: with bounds 1 and 0.75, a
    // slide of 0.5 gives 0.875.
    const float f = engine::clampedLerp(maxForwardStiffness, minForwardStiffness, slide);
    const float s = engine::clampedLerp(maxSidewaysStiffness, minSidewaysStiffness, slide);
    // Only the grip values shrink; the slips at which they occur stay where the preset put them.
    forward.extremumValue *= f;
    forward.asymptoteValue *= f;
    sideways.extremumValue *= s;
    sideways.asymptoteValue *= s;
}

void VHX_WheelCollider::slipAndSkids(float dt) {
    engine::WheelHit hit;
    now_.wheel->getGroundHit(hit);
    wheelSlipAmountForward = std::abs(hit.forwardSlip);
    wheelSlipAmountSideways = std::abs(hit.sidewaysSlip);
    // Eases towards the present slip instead of jumping: at 0.02 s it closes 6% of the gap, so 0
    // moves to 0.03 when the sum is 0.5.
    totalSlip =
        engine::clampedLerp(totalSlip, wheelSlipAmountForward + wheelSlipAmountSideways, 3.0f * dt);
    // No skid-mark manager yet: every mark ends here.
    lastSkidmark = -1;
}

// ---- frame step: the visible wheel follows the simulated one -----------------------------

void VHX_WheelCollider::update() {
    engine::GameObject* model = wheelModel.get();
    // The truck isn't needed here, so the model keeps following its collider even while the truck
    // sleeps and fixedUpdate() exits early.
    if (!model || !wheel_) return;
    engine::Vec3 position;
    engine::Quat rotation;
    wheel_->getWorldPose(position, rotation);
    model->transform().setPosition(position);
    model->transform().setRotation(rotation);
}
