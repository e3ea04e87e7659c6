#pragma once
// The behaviour that drives a truck: engine speed, gears and clutch, the torques
// its wheels apply, the boost with the game's rules, fuel and heat, and the game's
// additions (boost marker, camera pull-back, shadow, ground flags, grip zones).
//
// It sits on the truck's root object next to its Rigidbody; its four
// VHX_WheelCollider wheels (and any extra rear wheels) read its torques and
// effective inputs every physics step. The driver writes gasInput, brakeInput,
// steerInput, handbrakeInput and boostInput (the keyboard through Input, the touch
// controls, a test or a tool).

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/platform/input.h"
#include "vehicle/torque_curve.h"
#include "vehicle/vhx_settings.h"

#include "engine/physics/rigidbody.h"

class VHX_WheelCollider;

class VHX_CarControllerV3 final : public engine::Behaviour {
    HR_COMPONENT(VHX_CarControllerV3)

    enum class WheelType { FWD = 0, RWD = 1, AWD = 2, BIASED = 3 };

    // ---- tuning (scene) ----------------------------------------------------------------
    WheelType _wheelTypeChoise = WheelType::RWD;
    float biasedWheelTorque = 100.0f;  ///< BIASED: percent of engineTorque to each rear wheel
    float engineTorque = 2000.0f;      ///< N·m per driven wheel at curve value 1
    float brakeTorque = 2000.0f;       ///< N·m at full brake
    float minEngineRPM = 1000.0f;
    float maxEngineRPM = 7000.0f;
    float engineInertia = 1.0f;  ///< engine speed may change by this × 100 rpm per step
    bool useRevLimiter = true;
    bool useClutchMarginAtFirstGear = true;
    float steerAngle = 40.0f;  ///< degrees at standstill; rewritten every step
    float highspeedsteerAngle = 15.0f;
    float highspeedsteerAngleAtspeed = 100.0f;  ///< km/h
    float antiRollFrontHorizontal = 5000.0f;
    float antiRollRearHorizontal = 5000.0f;
    float antiRollVertical = 0.0f;
    float maxspeed = 220.0f;  ///< km/h
    int totalGears = 6;
    float gearShiftingDelay = 0.35f;  ///< s
    float gearShiftingThreshold = 0.85f;
    float clutchInertia = 0.25f;
    bool autoGenerateGearCurves = true;
    bool autoGenerateTargetSpeedsForChangingGear = true;
    bool useFuelConsumption = false;
    float fuelTankCapacity = 62.0f;
    float fuelTank = 62.0f;
    float fuelConsumptionRate = 0.1f;
    bool useEngineHeat = false;
    float engineHeat = 15.0f;
    float engineCoolingWaterThreshold = 60.0f;
    float engineHeatRate = 1.0f;
    float engineCoolRate = 1.0f;
    bool useNOS = false;
    float NoS = 200.0f;
    float NoSConsumption = 10.0f;     ///< per second of burn
    float NoSRegenerateTime = 10.0f;  ///< s since the boost last burned
    bool useTurbo = false;
    bool ABS = true;
    bool TCS = true;
    bool ESP = true;
    bool steeringHelper = true;
    bool tractionHelper = true;
    float ABSThreshold = 0.35f;
    float TCSStrength = 1.0f;
    float ESPThreshold = 0.25f;
    float ESPStrength = 0.5f;
    float steerHelperLinearVelStrength = 0.1f;
    float steerHelperAngularVelStrength = 0.1f;
    float tractionHelperStrength = 0.1f;
    bool applyCounterSteering = true;
    float counterSteeringFactor = 1.0f;
    int speedMult = 1;
    bool canControl = true;
    bool externalController = false;
    bool semiAutomaticGear = false;
    bool permanentGas = false;
    engine::Ref<engine::GameObject> COM;
    engine::Ref<VHX_WheelCollider> FrontLeftWheelCollider;
    engine::Ref<VHX_WheelCollider> FrontRightWheelCollider;
    engine::Ref<VHX_WheelCollider> RearLeftWheelCollider;
    engine::Ref<VHX_WheelCollider> RearRightWheelCollider;
    std::vector<engine::Ref<VHX_WheelCollider>> ExtraRearWheelsCollider;
    bool applyEngineTorqueToExtraRearWheelColliders = true;
    /// The visible wheels, handed to the wheel behaviours at set-up.
    engine::Ref<engine::GameObject> FrontLeftWheelTransform;
    engine::Ref<engine::GameObject> FrontRightWheelTransform;
    engine::Ref<engine::GameObject> RearLeftWheelTransform;
    engine::Ref<engine::GameObject> RearRightWheelTransform;
    std::vector<engine::Ref<engine::GameObject>> ExtraRearWheelsTransform;

    // ---- run-time state ----------------------------------------------------------------
    float speed = 0.0f;  ///< km/h
    float rawEngineRPM = 0.0f;
    float engineRPM = 0.0f;
    int currentGear = 0;
    int direction = 1;
    bool changingGear = false;
    bool NGear = false;
    bool canGoReverseNow = false;
    bool cutGas = false;
    float gasInput = 0.0f;
    float brakeInput = 0.0f;
    float steerInput = 0.0f;
    float handbrakeInput = 0.0f;
    float boostInput = 1.0f;
    float clutchInput = 0.0f;
    float idleInput = 0.0f;
    float fuelInput = 0.0f;
    float launched = 0.0f;
    float turboBoost = 0.0f;
    bool engineRunning = false;
    bool isSleeping = false;
    std::vector<float> maxSpeedForGear;
    std::vector<float> targetSpeedForGear;
    std::vector<VHX_TorqueCurve> engineTorqueCurve;
    float orgSteerAngle = 0.0f;
    float orgMaxSpeed = 0.0f;
    float orgGearShiftingThreshold = 0.0f;
    float resetTime = 0.0f;
    // Stability values (filled by the stability steps).
    float driftAngle = 0.0f;
    bool driftingNow = false;
    float frontSlip = 0.0f;
    float rearSlip = 0.0f;
    bool underSteering = false;
    bool overSteering = false;
    bool ESPAct = false;
    // Steering helper: its two marker children and the last step's heading (degrees).
    engine::Ref<engine::GameObject> steeringDirection;
    engine::Ref<engine::GameObject> velocityDirection;
    float velocityAngle = 0.0f;
    float oldRotation = 0.0f;
    // Traction helper: slide angle of the body (radians) and its yaw rate (rad/s).
    float angle = 0.0f;
    float angularVelo = 0.0f;

    // ---- game additions ----------------------------------------------------------------
    engine::Ref<engine::GameObject> Bostshashka;
    engine::Ref<engine::GameObject> Carshadow;
    bool showshadow = false;
    bool camreverser = false;
    bool groundedFL = false;
    bool groundedFR = false;
    bool groundedRL = false;
    bool groundedRR = false;

    void describe(engine::Visitor& v) override;
    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;

    /// Asks the follow camera to pull back in (the HUD's camera button).
    void camreturn() { camreverser = true; }
    void GearShiftUp();
    void GearShiftDown();

    // Effective inputs read by the wheels and helpers.
    float _gasInput() const;
    float _brakeInput() const;
    float _boostInput() const;
    float _steerInput() const;

    bool automaticGear() const;
    bool autoReverse() const;
    bool runEngineAtAwake() const;
    const VHX_Settings& settings() const;
    engine::Rigidbody* rigid() const { return rigid_.get(); }
    /// The wheels that still exist, in set-up order: front left, front right, rear left,
    /// rear right, extras.
    std::vector<VHX_WheelCollider*> allWheels() const;
    /// The rear wheels' launch reference: the first shift speed (or the one gear's).
    float firstGearShiftSpeed() const;

private:
    // Set-up.
    void collectWheels();
    void applyBehaviorPreset();
    // Physics step.
    void gearTables();
    void refuseHandMadeGears();
    void createGearCurves();
    void engineStep(float dt);
    void gearboxStep();
    void clutchStep(float dt);
    void revLimiter();
    void turboStep(float dt);
    void boostStep(float dt);
    void fuelStep(float dt);
    void stopWhenTankEmpty();
    void heatStep(float dt);
    void driftTorque();
    void moveCenterOfMass();
    // Stability steps: anti-roll (with the ground flags), drift values, helpers, ESP.
    void antiRollBars();
    void driftValues();
    void steerHelper();
    void tractionHelperStep();
    void espCheck();
    // Frame step.
    void cameraPullBack(float dt);
    void boostThrottle();
    void shadow();
    void readInputs();
    void autoReset();
    void updateLaunched(float dt);
    // Cosmetic points: sounds, lights, flames, damage, particles. Nothing yet.
    void engineSounds() {}
    void vehicleSounds() {}
    void reversingSound() {}
    void visuals() {}

    engine::Routine ChangeGear(int gear);
    void startGearChange(int gear);
    float averageWheelSpeed(bool front) const;
    float forwardVelocity() const;
    void showBoostMarker(bool on);
    float* followDistance();

    // By handle: a wheel or the body may be destroyed while the truck drives.
    engine::Ref<engine::Rigidbody> rigid_;
    std::vector<engine::Ref<VHX_WheelCollider>> allWheels_;
    mutable const VHX_Settings* settings_ = nullptr;
    /// The settings' key names, looked up once.
    struct KeyBindings {
        std::optional<engine::KeyCode> handbrake, boost, startEngine, neutral, shiftUp, shiftDown;
        static KeyBindings of(const VHX_Settings& s);
    };
    std::optional<KeyBindings> keys_;
};
