/*
 * Passes each setting to a visitor under a fixed name, which is how generic code reaches the
 * values without knowing the class.
 */
#include "vehicle/vhx_settings.h"

void VHX_Settings::describe(engine::Visitor& v) {
    v.field("overrideFixedTimeStep", overrideFixedTimeStep);
    // Seconds per step: the default 0.02 means 50 physics steps a second.
    v.field("fixedTimeStep", fixedTimeStep);
    v.field("maxAngularVelocity", maxAngularVelocity);
    // The enums have explicit numbers in the header; keep those stable, as stored numbers would
    // otherwise change meaning.
    v.field("behaviorType", behaviorType);
    v.field("controllerType", controllerType);
    v.field("useAutomaticGear", useAutomaticGear);
    v.field("runEngineAtAwake", runEngineAtAwake);
    v.field("autoReverse", autoReverse);
    v.field("autoReset", autoReset);
    v.field("useTelemetry", useTelemetry);
    v.field("mobileController", mobileController);
    // These two are rates per second, which VHX_UIController multiplies by the frame time.
    v.field("UIButtonSensitivity", UIButtonSensitivity);
    v.field("UIButtonGravity", UIButtonGravity);
    v.field("gyroSensitivity", gyroSensitivity);
    // Input axes and keys are held as names, not key codes, down to the headlight key.
    v.field("verticalInput", verticalInput);
    v.field("horizontalInput", horizontalInput);
    v.field("handbrakeKB", handbrakeKB);
    v.field("startEngineKB", startEngineKB);
    v.field("boostKB", boostKB);
    v.field("NGear", NGear);
    v.field("shiftGearUp", shiftGearUp);
    v.field("shiftGearDown", shiftGearDown);
    v.field("lowBeamHeadlightsKB", lowBeamHeadlightsKB);
    v.field("useFixedWheelColliders", useFixedWheelColliders);
    v.field("dontUseSkidmarks", dontUseSkidmarks);
    v.field("dontUseAnyParticleEffects", dontUseAnyParticleEffects);
    v.field("useSharedAudioSources", useSharedAudioSources);
    // The three volumes run from 0 to 1; nothing here clamps them.
    v.field("maxEngineSoundVolume", maxEngineSoundVolume);
    v.field("maxGearShiftingSoundVolume", maxGearShiftingSoundVolume);
    v.field("maxSkidSoundVolume", maxSkidSoundVolume);
}
