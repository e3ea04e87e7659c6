#pragma once
// A ray-cast wheel: suspension, spin and tyre friction, simulated with the world
// just before each Bullet step. It pushes on the Rigidbody it belongs to (on its
// object or a parent).
//
// The suspension hangs below `center` along the object's down axis: fully
// extended the wheel's centre is `suspensionDistance` below it. At rest under its
// share of the body's weight (its sprung mass) the wheel sits at `targetPosition`
// of the travel (1 fully extended, 0 fully compressed); the spring adds
// `spring` N per metre away from there and the damper `damper` N per m/s.
//
// A body's wheels are solved together each step, by the first of them: suspension
// and tyre pushes of every grounded wheel, in turn, until none changes (each step
// starting from the last one's answer), so the result does not depend on the wheels'
// order. The spring and the damper are implicit (they answer the compression and
// closing speed the step leaves), which keeps any mass stable on any spring.
//
// Slip signs (see tyre_model.h): forward slip is positive when the tyre spins
// faster than the ground (drive) and negative when braked; sideways slip is
// positive when the contact patch slides towards the wheel's right.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/wheel/friction_curve.h"
#include "engine/physics/wheel/ground_query.h"
#include "engine/physics/wheel/tyre_model.h"

namespace engine {

class Collider;
class Rigidbody;

struct JointSpring {
    float spring = 35000.0f;      ///< N/m, usually 20000 to 100000 for a truck's wheel
    float damper = 4500.0f;       ///< N·s/m
    float targetPosition = 0.5f;  ///< 0 to 1 of the travel, 1 fully extended

    void describe(Visitor& v) {
        v.field("spring", spring);
        v.field("damper", damper);
        v.field("targetPosition", targetPosition);
    }
};

struct WheelColliderDef {
    float mass = 20.0f;               ///< kg; the wheel spins like a disc of this mass
    float radius = 0.5f;              ///< m
    float wheelDampingRate = 0.25f;   ///< N·m·s of spin damping
    float suspensionDistance = 0.3f;  ///< m of travel
    /// Where tyre forces act, m above the bottom of the wheel; higher means less body roll.
    float forceAppPointDistance = 0.0f;
    Vec3 center{0.0f};  ///< top of the suspension in the object's frame, m
    /// 0 to 1: how far a steered wheel turns from its steer angle towards the angle that
    /// puts its axle through the turn centre on the line of the body's unsteered axles
    /// (1: every wheel rolls round one centre, so a truck at full lock scrubs no tyre).
    float ackermann = 0.0f;
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    void describe(Visitor& v) {
        v.field("mass", mass);
        v.field("radius", radius);
        v.field("wheelDampingRate", wheelDampingRate);
        v.field("suspensionDistance", suspensionDistance);
        v.field("forceAppPointDistance", forceAppPointDistance);
        v.field("center", center);
        v.field("ackermann", ackermann);
        v.field("suspensionSpring", suspensionSpring);
        v.field("forwardFriction", forwardFriction);
        v.field("sidewaysFriction", sidewaysFriction);
    }
};

/// The ground under a wheel after its last step.
struct WheelHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};       ///< zero while the wheel is in the air
    Vec3 forwardDir{0.0f};   ///< rolling direction along the ground
    Vec3 sidewaysDir{0.0f};  ///< the wheel's right along the ground
    float forwardSlip = 0.0f;
    /// (surface speed − ground speed) / ground speed, the ground speed taken as at least
    /// the tyre's slip floor. Unlike forwardSlip it keeps growing while the tyre spins up
    /// (3 when the surface turns at four times the ground speed); equal to it when braked.
    float forwardSlipRatio = 0.0f;
    float sidewaysSlip = 0.0f;
    float force = 0.0f;  ///< N of suspension load
    Collider* collider = nullptr;
};

class WheelCollider final : public Behaviour, public PhysicsStepListener {
    HR_COMPONENT(WheelCollider)

    WheelCollider() = default;
    explicit WheelCollider(const WheelColliderDef& def) : def_(def) {}
    ~WheelCollider() override;

    void describe(Visitor& v) override { def_.describe(v); }
    void onEnable() override;
    void onDisable() override;
    void prePhysicsStep(float seconds) override;

    WheelColliderDef& def() { return def_; }
    const WheelColliderDef& def() const { return def_; }
    float radius() const { return def_.radius; }
    float suspensionDistance() const { return def_.suspensionDistance; }
    WheelFrictionCurve forwardFriction() const { return def_.forwardFriction; }
    void setForwardFriction(const WheelFrictionCurve& c) { def_.forwardFriction = c; }
    WheelFrictionCurve sidewaysFriction() const { return def_.sidewaysFriction; }
    void setSidewaysFriction(const WheelFrictionCurve& c) { def_.sidewaysFriction = c; }
    float wheelDampingRate() const { return def_.wheelDampingRate; }
    void setWheelDampingRate(float v);
    float forceAppPointDistance() const { return def_.forceAppPointDistance; }
    void setForceAppPointDistance(float m);
    float mass() const { return def_.mass; }
    void setMass(float kg);
    TyreModelDef& tyreModel() { return tyreModel_; }

    /// N·m; non-finite values read as 0.
    float motorTorque() const { return motorTorque_; }
    void setMotorTorque(float nm);
    float brakeTorque() const { return brakeTorque_; }
    void setBrakeTorque(float nm);
    /// Degrees about the object's up axis, positive to the right.
    float steerAngle() const { return steerAngle_; }
    /// Where the tyre points: the steer angle with the steering geometry (ackermann).
    float tyreSteerAngle() const { return tyreSteer_; }
    void setSteerAngle(float degrees);

    /// Revolutions per minute, positive rolling forwards.
    float rpm() const { return spin_ * 60.0f / (2.0f * kPi); }
    bool isGrounded() const { return grounded_; }
    /// The ground of the last step; false (and `hit` untouched) in the air.
    bool getGroundHit(WheelHit& hit) const;
    /// kg of the body this wheel carries at rest.
    float sprungMass() const { return sprungMass_; }
    /// Where the wheel's centre is and how it is turned (steer and spin), for its model.
    void getWorldPose(Vec3& position, Quat& rotation) const;
    Rigidbody* attachedRigidbody() const { return body_; }

    /// The ground this wheel asks; by default the world it is simulated in.
    void setGround(const GroundQuery* ground) { groundOverride_ = ground; }

private:
    friend class Rigidbody;
    struct BodyMotion;
    /// The body is going away before its wheel.
    void bodyGone() { body_ = nullptr; }
    /// Casts for the ground and lays out this step's contact; true when the wheel is on the ground.
    bool findGround(float dt);
    void simulateAir(float dt);
    void layOutPatch(const GroundContact& contact, float dt);
    /// The suspension and tyre pushes of one body's grounded wheels, solved together.
    static void solveContacts(const std::vector<WheelCollider*>& wheels, float dt);
    /// One pass of this wheel's suspension and tyre against the body's motion so far;
    /// returns the largest change of its pushes, N.
    float solvePass(BodyMotion& motion, float dt);
    void settle(const BodyMotion& motion);
    /// Shares the body's mass out over its wheels from where they stand about its centre of mass.
    void refreshSprungMasses();
    /// Points every steered tyre of the body by the steering geometry.
    void steerTyres();
    /// Where the wheel's object stands this step (read once: each read walks its parents).
    void capturePose();
    Vec3 steeredForward() const;
    TyreInput tyreInput(float dt) const;

    WheelColliderDef def_;
    TyreModelDef tyreModel_;
    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr;
    const GroundQuery* groundOverride_ = nullptr;
    float motorTorque_ = 0.0f;
    float brakeTorque_ = 0.0f;
    float steerAngle_ = 0.0f;
    float tyreSteer_ = 0.0f;
    float spin_ = 0.0f;       // rad/s
    float spinAngle_ = 0.0f;  // degrees, for the model
    float extension_ = 0.0f;  // m below the top of the travel
    float sprungMass_ = 0.0f;
    bool grounded_ = false;
    WheelHit hit_;
    TyreAnchor anchor_;
    struct Pose {
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 up{0.0f, 1.0f, 0.0f};
        Vec3 forward{0.0f, 0.0f, 1.0f};
        Vec3 top{0.0f};  // the top of the suspension, world
    } pose_;
    /// One push of the wheel on its body: along `push` at the force point, answered by
    /// the body's speed along `measure` at the contact; `mass` is what the body presents.
    struct Row {
        Vec3 push{0.0f};
        Vec3 measure{0.0f};
        float mass = 0.0f;
    };
    /// This step's contact patch, between finding the ground and the solve.
    struct Patch {
        Vec3 point{0.0f};
        Vec3 at{0.0f};  // where the pushes act
        Vec3 groundVelocity{0.0f};
        Vec3 armPoint{0.0f};  // from the centre of mass
        Vec3 armAt{0.0f};
        Row normal, forward, right;
        float compression = 0.0f;  // m from full extension
        float rest = 0.0f;         // compression at the target position
        float travel = 0.0f;
        // Pushes so far this step, N; the last step's start the next one.
        float load = 0.0f;
        float forwardForce = 0.0f;
        float sidewaysForce = 0.0f;
        TyreInput tyre;
    } patch_;
    bool groundedBefore_ = false;
    // What the sprung masses were last shared out from.
    float sharedMass_ = -1.0f;
    Vec3 sharedCom_{0.0f};
    std::size_t sharedCount_ = 0;
};

}  // namespace engine
