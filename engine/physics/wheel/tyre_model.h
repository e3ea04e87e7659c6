#pragma once
// The tyre's answer to one physics step: the ground forces of one wheel and its
// new spin, solved so the step's result is self-consistent.
//
// Slip conventions:
//   forward slip  (spin × radius − ground speed) / max(|ground speed|, |spin × radius|, floor):
//                 positive when the tyre turns faster than the ground passes (driving),
//                 negative when it is braked, −1 locked, +1 spinning on the spot;
//   sideways slip atan(sideways patch speed / max(|forward speed|, floor)), in radians:
//                 positive when the contact patch slides towards the wheel's right.
//
// Why it is solved rather than stepped: a wheel weighs little against the truck, so a
// tyre force taken from the slip at the start of a 0.02 s step spins it far past the
// ground in one step and back in the next. Each axis instead finds the force whose
// own result (new spin, new speed) gives back that force on the friction curve, by
// bisection, which is stable at any step length. Slip curves alone let a parked truck
// creep downhill (a slip force needs some slip), so at walking pace a tyre that can
// hold its place on static grip does: it keeps an anchor and pulls back to it.
//
// The anchor follows what the patch really did in the step (advanceAnchor, once the
// vehicle's every wheel has pushed), not the speed it came in with: that speed holds
// the step's gravity, which the hold takes out again before the body moves.

#include "engine/physics/wheel/friction_curve.h"

namespace engine {

/// Low-speed behaviour of every tyre; the defaults suit vehicles from a car to a truck.
struct TyreModelDef {
    /// Ground speed (m/s) below which a tyre may hold its place; it blends into
    /// pure slip by twice this speed.
    float stickSpeed = 0.5f;
    /// Slip is measured against at least this speed (m/s), so it stays finite at rest.
    float slipSpeedFloor = 0.5f;
    /// Share of a held tyre's drift from its anchor taken back in each step, 0 to 1.
    float anchorPullback = 0.2f;
    /// Bisection steps per axis; 16 settle a force to about 1e-5 of the load.
    int iterations = 16;
    /// Passes over all of a vehicle's wheels while any of them may hold. One wheel's
    /// push moves the patches of the others, so held tyres are solved together, each
    /// pass against what the others left; 8 agree to well under a millimetre a minute.
    int holdPasses = 8;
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

/// A tyre's grip on its resting place while it holds (slip distance since it held, m).
/// solveTyre sets the held flags; advanceAnchor adds the step's slip.
struct TyreAnchor {
    bool forwardHeld = false;
    bool sidewaysHeld = false;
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

/// Solves one step of a wheel on the ground. `anchor` carries the low-speed hold
/// from step to step.
TyreOutput solveTyre(const TyreInput& in, const TyreModelDef& model, TyreAnchor& anchor);

/// Whether the tyre is slow enough on the ground that it may hold its place.
bool mayHold(const TyreInput& in, const TyreModelDef& model);

/// Adds the slip the patch made in this step (m/s, after every push of the step) to
/// the anchors that hold.
void advanceAnchor(TyreAnchor& anchor, float forwardSlipSpeed, float sidewaysSlipSpeed, float dt);

/// Spin after one step without ground contact (or with the given ground force, N).
float spinAfterStep(const TyreInput& in, float forwardForce);

}  // namespace engine
