#pragma once
// The driving-controls panel's behaviour: every frame it lays the touch controls out
// for the settings' control mode (buttons, tilt, steering wheel or joystick), reads
// them, and writes the sum to the player's truck. With the keyboard controller type
// it hides the controls and stays off, and the truck reads the keyboard.

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "vehicle/vhx_settings.h"

namespace engine {
class Joystick;
class SteeringWheel;
}  // namespace engine

class VHX_UIController;

class VHX_MobileButtons final : public engine::Behaviour {
    HR_COMPONENT(VHX_MobileButtons)

    engine::Ref<VHX_UIController> gasButton;
    engine::Ref<VHX_UIController> gradualGasButton;
    engine::Ref<VHX_UIController> brakeButton;
    engine::Ref<VHX_UIController> leftButton;
    engine::Ref<VHX_UIController> rightButton;
    engine::Ref<engine::SteeringWheel> steeringWheel;
    engine::Ref<VHX_UIController> handbrakeButton;
    engine::Ref<VHX_UIController> NOSButton;
    engine::Ref<VHX_UIController> NOSButtonSteeringWheel;
    engine::Ref<engine::GameObject> gearButton;
    engine::Ref<engine::Joystick> joystick;

    float gasInput = 0.0f;
    float brakeInput = 0.0f;
    float leftInput = 0.0f;
    float rightInput = 0.0f;
    float steeringWheelInput = 0.0f;
    float handbrakeInput = 0.0f;
    float NOSInput = 1.0f;
    float gyroInput = 0.0f;
    float joystickInput = 0.0f;
    bool canUseNos = false;
    engine::Vec2 orgBrakeButtonPos{0.0f};

    void describe(engine::Visitor& v) override;
    void start() override;
    /// After the controls' own frame step, so the truck gets this frame's values.
    void lateUpdate() override;

    // For the settings menus.
    void SetMobileController(int mode);
    void ChangeCamera();
    void SetQuality(int level);
    /// Keyboard (0) or Mobile (1): shows or hides the panel's controls to match.
    void SetControllerType(int type);

private:
    void hideAll();
    void showPedals();
    void layout(VHX_MobileController mode);
    void readControls();
    void driveVehicle();
    engine::GameObject* objectOf(const engine::Ref<VHX_UIController>& c) const;
    void moveBrakeTo(engine::Vec2 anchoredPosition);
    engine::Vec2 anchoredPositionOf(engine::GameObject* object) const;
};
