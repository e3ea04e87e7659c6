#pragma once
// One wheel of a truck: the only place engine torque, brakes and steering reach
// the ground. Every physics step it gives its engine WheelCollider the share of
// torque the drive type allows (with traction control and the top-speed cut),
// steers a front wheel, brakes (with ABS and ESP braking) and sets the tyre's
// friction from the ground material under it.

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/physics/wheel/friction_curve.h"

#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel/wheel_collider.h"

class VHX_CarControllerV3;
class VHX_GroundMaterials;

class VHX_WheelCollider final : public engine::Behaviour {
    HR_COMPONENT(VHX_WheelCollider)

    engine::Ref<engine::GameObject> wheelModel;  ///< the visible wheel, given by the controller
    float wheelRPMToSpeed = 0.0f;  ///< rpm × radius / 2.9 × the body's up scale (about km/h)
    float startSlipValue = 0.25f;  ///< slip above which skids and traction control start
    /// rpm below which traction control leaves the torque alone.
    float TCSMinRPM = 100.0f;
    float wheelSlipAmountForward = 0.0f;
    float wheelSlipAmountSideways = 0.0f;
    float totalSlip = 0.0f;
    int lastSkidmark = -1;
    engine::WheelFrictionCurve forwardFrictionCurve;
    engine::WheelFrictionCurve sidewaysFrictionCurve;
    /// 0 to 1 factor on sideways stiffness, set by the traction helper; 1 when idle.
    float tractionHelpedSidewaysStiffness = 1.0f;
    // Drift behaviour: bounds of the curve factors as the wheel slides sideways.
    float minForwardStiffness = 0.75f;
    float maxForwardStiffness = 1.0f;
    float minSidewaysStiffness = 0.75f;
    float maxSidewaysStiffness = 1.0f;
    bool ABSAct = false;
    bool TCSAct = false;
    /// N·m traction control takes off the engine's torque, kept from step to step.
    float TCSCut = 0.0f;

    void describe(engine::Visitor& v) override;
    void start() override;
    void fixedUpdate() override;
    void update() override;

    /// Index into the ground materials' `frictions` for the ground under the wheel.
    int GetGroundMaterialIndex() const;
    engine::WheelCollider* wheelCollider() const { return wheel_.get(); }
    VHX_CarControllerV3* carController() const { return car_.get(); }
    bool isFront() const;
    bool isRear() const;

private:
    void ApplyMotorTorque(float torque);
    /// Traction control's cut of `torque` this step (see TCSCut).
    float tractionControlCut(float torque);
    void ApplySteering();
    void ApplyBrakeTorque(float torque);
    void setUp();
    void driveTorque();
    void brakes();
    void espBraking();
    void friction(float dt);
    void driftFriction(engine::WheelFrictionCurve& forward,
                       engine::WheelFrictionCurve& sideways) const;
    void slipAndSkids(float dt);
    int splatLayerIndex(const engine::Collider& ground) const;
    bool isExtraRear() const;
    /// A main or an extra rear wheel: both brake and handbrake as the rear.
    bool isAnyRear() const;
    const VHX_GroundMaterials& groundMaterials() const;

    // By handle: the truck, its body or this wheel's physics may be destroyed first.
    engine::Ref<VHX_CarControllerV3> car_;
    engine::Ref<engine::Rigidbody> rigid_;
    engine::Ref<engine::WheelCollider> wheel_;
    mutable const VHX_GroundMaterials* groundMaterials_ = nullptr;
    /// What the handles resolve to and where the wheel sits, for one wheel step only
    /// (cleared at its end, never kept across steps).
    struct StepContext {
        VHX_CarControllerV3* car = nullptr;
        engine::WheelCollider* wheel = nullptr;
        engine::Rigidbody* rigid = nullptr;
        bool front = false;
        bool rear = false;
        bool extra = false;
        bool anyRear() const { return rear || extra; }
    } now_;
};
