#pragma once
// The vehicle controller's shared settings, one asset for every truck
// ("VHX Assets/VHX_Settings" under content/assets/, as JSON).

#include <string>

#include "engine/core/visitor.h"

enum class VHX_BehaviorType {
    Simulator = 0,
    Racing = 1,
    SemiArcade = 2,
    Drift = 3,
    Fun = 4,
    Custom = 5
};
enum class VHX_ControllerType { Keyboard = 0, Mobile = 1, Custom = 2 };
enum class VHX_MobileController { TouchScreen = 0, Gyro = 1, SteeringWheel = 2, Joystick = 3 };

class VHX_Settings {
public:
    /// Resource path of the asset, under the content's assets folder.
    static constexpr const char* kResourcePath = "VHX Assets/VHX_Settings";

    bool overrideFixedTimeStep = true;
    float fixedTimeStep = 0.02f;      ///< s per physics step when overridden
    float maxAngularVelocity = 6.0f;  ///< rad/s of every truck's body
    VHX_BehaviorType behaviorType = VHX_BehaviorType::Simulator;
    VHX_ControllerType controllerType = VHX_ControllerType::Keyboard;
    bool useAutomaticGear = true;
    bool runEngineAtAwake = true;
    bool autoReverse = true;
    bool autoReset = true;
    bool useTelemetry = false;
    VHX_MobileController mobileController = VHX_MobileController::TouchScreen;
    float UIButtonSensitivity = 3.0f;  ///< rise of a touch button, per second
    float UIButtonGravity = 5.0f;      ///< fall of a touch button, per second
    float gyroSensitivity = 2.0f;

    // Keyboard: axis names and key names (engine/platform/input.h).
    std::string verticalInput = "Vertical";
    std::string horizontalInput = "Horizontal";
    std::string handbrakeKB = "Space";
    std::string startEngineKB = "I";
    std::string boostKB = "F";
    std::string NGear = "N";
    std::string shiftGearUp = "LeftShift";
    std::string shiftGearDown = "LeftControl";
    std::string lowBeamHeadlightsKB = "L";

    // Wheels.
    /// Each wheel weighs a twentieth of its truck.
    bool useFixedWheelColliders = true;
    bool dontUseSkidmarks = false;
    bool dontUseAnyParticleEffects = false;
    bool useSharedAudioSources = true;

    // Sound volumes, 0 to 1.
    float maxEngineSoundVolume = 1.0f;
    float maxGearShiftingSoundVolume = 0.25f;
    float maxSkidSoundVolume = 1.0f;

    void describe(engine::Visitor& v);
};
