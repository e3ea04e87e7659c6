#pragma once
// The tyre's answer to one physics step: the ground forces of one wheel and its
// new spin, solved so the step's result is self-consistent.
//
// Slip conventions (the slips a wheel reports):
//   forward slip  (spin × radius − ground speed) / max(|ground speed|, |spin × radius|, floor):
//                 positive when the tyre turns faster than the ground passes (driving),
//                 negative when it is braked, −1 locked, +1 spinning on the spot;
//   sideways slip atan(sideways patch speed / max(|forward speed|, floor)), in radians:
//                 positive when the contact patch slides towards the wheel's right.
//
// How the force is found: the tread is a brush that the ground pulls out of shape.
// Its deflection grows with the patch's slip speed and relaxes as the tyre rolls,
// one relaxation length of rolling taking most of it out; the friction curve is read
// at deflection / relaxation length. Rolling steadily, that is exactly the slip above
// (slip speed / rolling speed), so the curves mean what they say at speed. Standing,
// nothing relaxes: a braked tyre on a slope is a stiff spring on its patch and holds
// without creeping, while a rolling tyre lets the vehicle go wherever its wheels roll,
// so a truck at full lock still turns.
//
// Why it is solved rather than stepped: a wheel weighs little against the truck, so a
// tyre force taken from the start of a 0.02 s step spins it far past the ground in one
// step and back in the next. Each axis instead finds the force whose own result (new
// spin, new speed, new deflection) gives back that force on the friction curve.

#include "engine/physics/wheel/friction_curve.h"

namespace engine {

/// How every tyre behaves; the defaults suit vehicles from a car to a truck.
struct TyreModelDef {
    /// Metres of rolling over which the tread's deflection relaxes.
    float relaxationLength = 0.3f;
    /// s: near standstill the patch's slip speed adds this much deflection's worth of
    /// force, which damps the standing tread spring; it fades out by 2 × stickSpeed.
    float standstillDamping = 0.1f;
    /// Ground speed (m/s) up to which the standstill damping acts in full.
    float stickSpeed = 0.5f;
    /// Reported slips are measured against at least this speed (m/s), so they stay finite at rest.
    float slipSpeedFloor = 0.5f;
    /// Newton steps per axis and solve; 6 settle a force to far below a newton.
    int iterations = 6;
    /// Passes over all of a vehicle's wheels: each wheel's push moves every other
    /// patch, so they are solved together until no push changes by more than
    /// `tolerance` × the wheel's share of the weight.
    int maxPasses = 24;
    float tolerance = 1e-4f;
};

struct TyreInput {
    float dt = 0.02f;            ///< s
    float radius = 0.5f;         ///< m
    float inertia = 2.5f;        ///< kg·m² about the axle
    float damping = 0.25f;       ///< N·m·s: torque −damping × spin
    float spin = 0.0f;           ///< rad/s at the start of the step, positive rolling forwards
    float motorTorque = 0.0f;    ///< N·m, positive drives forwards
    float brakeTorque = 0.0f;    ///< N·m, 0 or more; opposes the spin, never reverses it
    float forwardSpeed = 0.0f;   ///< ground speed of the wheel along its forward direction, m/s
    float sidewaysSpeed = 0.0f;  ///< ... along its right, m/s
    float load = 0.0f;           ///< N pressing the tyre on the ground
    /// kg the vehicle presents to a push at the contact along forward / right (its
    /// effective mass there); this step's gravity is already in the speeds.
    float forwardMass = 0.0f;
    float sidewaysMass = 0.0f;
    WheelFrictionCurve forward;
    WheelFrictionCurve sideways;
};

/// The tread's deflection, carried from step to step (m, along forward and right).
struct TyreAnchor {
    float forward = 0.0f;
    float sideways = 0.0f;
};

struct TyreOutput {
    float forwardForce = 0.0f;   ///< N on the vehicle along forward
    float sidewaysForce = 0.0f;  ///< N on the vehicle along right
    float spin = 0.0f;           ///< rad/s after the step
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
};

/// The input with every value finite and within reach of a real vehicle.
TyreInput sanitisedTyreInput(const TyreInput& raw);

/// Both forces of one tyre against the speeds in `in` (the tyre's own push not in
/// them), inside the friction ellipse. The forces given start the search (the last
/// answer) and are replaced by the answer. `in` must be sanitised.
void solveTyreForces(const TyreInput& in, const TyreModelDef& model, const TyreAnchor& anchor,
                     float& forwardForce, float& sidewaysForce);

/// Once the step's speeds are final: the new spin, the slips and the deflection.
/// `forwardSpeed` / `sidewaysSpeed` are the patch speeds after every push.
TyreOutput settleTyre(const TyreInput& in, const TyreModelDef& model, TyreAnchor& anchor,
                      float forwardForce, float sidewaysForce, float forwardSpeed,
                      float sidewaysSpeed);

/// Solves one step of a wheel on its own against the masses in `in`; `anchor` carries
/// the tread's deflection from step to step.
TyreOutput solveTyre(const TyreInput& in, const TyreModelDef& model, TyreAnchor& anchor);

/// Spin after one step with the given ground force (N; 0 in the air).
float spinAfterStep(const TyreInput& in, float forwardForce);

}  // namespace engine
