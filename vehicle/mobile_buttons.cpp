/*
 * Turns the on-screen widgets into driver inputs for the current vehicle. In each late update
 * layout shows the widgets of the chosen steering mode, readControls copies their values into this
 * component's fields, and driveVehicle writes those fields to the car. Two values bypass
 * readControls: layout itself sets gyroInput, and driveVehicle sets canUseNos, which layout uses a
 * frame later. The component switches itself off when the controller type is not Mobile, and
 * SetControllerType brings it back.
 */
#include "vehicle/mobile_buttons.h"

#include "engine/core/runtime.h"
#include "engine/platform/input.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/steering_wheel.h"
#include "vehicle/car_controller.h"
#include "vehicle/ui_controller.h"
#include "vehicle/vehicle_assets.h"
#include "vehicle/vhx_camera.h"

namespace {

// Shows or hides only when the state differs: switching an object re-runs its enable
// and disable steps (a held button would be let go) for nothing.
void show(engine::GameObject* object, bool on) {
    // Null is accepted, so callers can pass widgets that were never assigned.
    if (object && object->activeSelf() != on) object->setActive(on);
}

template <typename T>
engine::GameObject* objectOfWidget(const engine::Ref<T>& widget) {
    return widget ? &widget->gameObject() : nullptr;
}

// An unassigned button counts as not pressed, which lets the sums in readControls leave out null
// checks.
float valueOf(const engine::Ref<VHX_UIController>& c) {
    return c ? c->input : 0.0f;
}

}  // namespace

void VHX_MobileButtons::describe(engine::Visitor& v) {
    v.field("gasButton", gasButton);
    v.field("gradualGasButton", gradualGasButton);
    v.field("brakeButton", brakeButton);
    v.field("leftButton", leftButton);
    v.field("rightButton", rightButton);
    v.field("steeringWheel", steeringWheel);
    v.field("handbrakeButton", handbrakeButton);
    v.field("NOSButton", NOSButton);
    v.field("NOSButtonSteeringWheel", NOSButtonSteeringWheel);
    v.field("gearButton", gearButton);
    v.field("joystick", joystick);
    v.field("gasInput", gasInput);
    v.field("brakeInput", brakeInput);
    v.field("leftInput", leftInput);
    v.field("rightInput", rightInput);
    v.field("steeringWheelInput", steeringWheelInput);
    v.field("handbrakeInput", handbrakeInput);
    v.field("NOSInput", NOSInput);
    v.field("gyroInput", gyroInput);
    v.field("joystickInput", joystickInput);
    v.field("canUseNos", canUseNos);
    // These operations capture `this`, so they must not be called after the component is gone.
    v.operation("SetMobileController", [this](int mode) { SetMobileController(mode); });
    v.operation("ChangeCamera", [this] { ChangeCamera(); });
    v.operation("SetQuality", [this](int level) { SetQuality(level); });
    v.operation("SetControllerType", [this](int type) { SetControllerType(type); });
}

engine::GameObject* VHX_MobileButtons::objectOf(const engine::Ref<VHX_UIController>& c) const {
    return objectOfWidget(c);
}

// Gives (0, 0) for a null object or one without a RectTransform, which cannot be told from a
// widget really placed there.
engine::Vec2 VHX_MobileButtons::anchoredPositionOf(engine::GameObject* object) const {
    const auto* rect = object ? object->getComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->anchoredPosition : engine::Vec2(0.0f);
}

void VHX_MobileButtons::moveBrakeTo(engine::Vec2 anchoredPosition) {
    engine::GameObject* brake = objectOf(brakeButton);
    if (auto* rect = brake ? brake->getComponent<engine::RectTransform>() : nullptr)
        rect->anchoredPosition = anchoredPosition;
}

void VHX_MobileButtons::hideAll() {
    // A widget added to this component has to be listed here too, or it stays on screen when
    // another controller type is chosen. The list holds pointers, so the references are not
    // copied.
    for (const auto* c : {&gasButton, &gradualGasButton, &brakeButton, &leftButton, &rightButton,
                          &handbrakeButton, &NOSButton, &NOSButtonSteeringWheel})
        show(objectOf(*c), false);
    show(objectOfWidget(steeringWheel), false);
    show(objectOfWidget(joystick), false);
    show(gearButton.get(), false);
}

// Covers the controls that do not depend on the steering mode; the steering widgets and boost
// buttons are left to the next layout.
void VHX_MobileButtons::showPedals() {
    for (const auto* c : {&gasButton, &gradualGasButton, &brakeButton, &handbrakeButton})
        show(objectOf(*c), true);
    show(gearButton.get(), true);
}

void VHX_MobileButtons::start() {
    if (VehicleAssets::settingsOf(runtime()).controllerType != VHX_ControllerType::Mobile) {
        hideAll();
        setEnabled(false);
        return;
    }
    // Stored before the first layout, because Gyro mode moves the brake and the other modes need
    // this position to put it back.
    orgBrakeButtonPos = anchoredPositionOf(objectOf(brakeButton));
}

// The order matters: layout sets gyroInput and driveVehicle sends it on in the same frame, after
// readControls has refreshed the rest.
void VHX_MobileButtons::lateUpdate() {
    layout(VehicleAssets::settingsOf(runtime()).mobileController);
    readControls();
    driveVehicle();
}

// Runs every frame, not just on a change of mode. A steering widget that is still hidden shows
// that its mode was just entered, and only then is the brake moved back to its stored place.
void VHX_MobileButtons::layout(VHX_MobileController mode) {
    engine::GameObject* left = objectOf(leftButton);
    engine::GameObject* right = objectOf(rightButton);
    engine::GameObject* wheel = objectOfWidget(steeringWheel);
    engine::GameObject* stick = objectOfWidget(joystick);
    engine::GameObject* boost = objectOf(NOSButton);
    switch (mode) {
        case VHX_MobileController::TouchScreen:
            gyroInput = 0.0f;
            show(wheel, false);
            show(stick, false);
            show(boost, canUseNos);
            // Gyro and SteeringWheel hide the left button, so finding it hidden means one of them
            // was active before.
            if (left && !left->activeSelf()) {
                moveBrakeTo(orgBrakeButtonPos);
                show(left, true);
            }
            show(right, true);
            break;
        // Copying the left button's position every frame does no harm, since that button itself is
        // not moved. Without an input service the tilt counts as 0.
        case VHX_MobileController::Gyro: {
            const auto* input = runtime().service<engine::Input>();
            gyroInput = input ? input->acceleration().x *
                                    VehicleAssets::settingsOf(runtime()).gyroSensitivity
                              : 0.0f;
            // The tilt steers, so the brake takes the left button's place.
            if (left) moveBrakeTo(anchoredPositionOf(left));
            show(wheel, false);
            show(stick, false);
            show(boost, canUseNos);
            show(left, false);
            show(right, false);
            break;
        }
        case VHX_MobileController::SteeringWheel:
            gyroInput = 0.0f;
            // Gyro mode hides the wheel, so coming from there always passes this test and undoes
            // its move of the brake.
            if (wheel && !wheel->activeSelf()) {
                show(wheel, true);
                moveBrakeTo(orgBrakeButtonPos);
            }
            show(objectOf(NOSButtonSteeringWheel), canUseNos);
            show(stick, false);
            show(left, false);
            show(right, false);
            break;
        case VHX_MobileController::Joystick:
            gyroInput = 0.0f;
            show(wheel, false);
            show(boost, canUseNos);
            // The stick is hidden in the other three modes, so this runs once on entering Joystick
            // mode.
            if (stick && !stick->activeSelf()) {
                show(stick, true);
                moveBrakeTo(orgBrakeButtonPos);
            }
            break;
    }
}

void VHX_MobileButtons::readControls() {
    // The two gas buttons add up, so holding both can pass 1.
    gasInput = valueOf(gasButton) + valueOf(gradualGasButton);
    brakeInput = valueOf(brakeButton);
    leftInput = valueOf(leftButton);
    rightInput = valueOf(rightButton);
    handbrakeInput = valueOf(handbrakeButton);
    // A factor where 1 means no boost and 2.5 is full. A button value of 0 is raised to 1, 0.6
    // gives 1.5, and 1 gives 2.5; both buttons at full would make 5 and are cut to 2.5.
    NOSInput =
        engine::clampf((valueOf(NOSButton) + valueOf(NOSButtonSteeringWheel)) * 2.5f, 1.0f, 2.5f);
    steeringWheelInput = steeringWheel ? steeringWheel->output() : 0.0f;
    joystickInput = joystick ? joystick->horizontal() : 0.0f;
}

void VHX_MobileButtons::driveVehicle() {
    auto* assets = runtime().service<VehicleAssets>();
    VHX_CarControllerV3* car = assets ? assets->currentVehicle.get() : nullptr;
    if (!car) return;
    // Set before the control check, so the boost button matches the vehicle even while the player
    // cannot drive it. Without a vehicle the last value stays.
    canUseNos = car->useNOS;
    // Returns without writing zeros, so inputs set by an external controller are not overwritten.
    if (!car->canControl || car->externalController) return;
    car->gasInput = gasInput;
    car->brakeInput = brakeInput;
    // Not clamped here: buttons and tilt together may pass 1; the wheels clamp the angle.
    car->steerInput = (rightInput - leftInput) + steeringWheelInput + gyroInput + joystickInput;
    car->handbrakeInput = handbrakeInput;
    car->boostInput = NOSInput;
}

void VHX_MobileButtons::SetMobileController(int mode) {
    auto* assets = runtime().service<VehicleAssets>();
    // The cast below accepts any int, so the range is checked first. The check takes Joystick as
    // the highest mode; one added after it would be refused until this line changes. The new mode
    // shows at the next lateUpdate.
    if (!assets || mode < 0 || mode > static_cast<int>(VHX_MobileController::Joystick)) return;
    assets->settings.mobileController = static_cast<VHX_MobileController>(mode);
}

void VHX_MobileButtons::ChangeCamera() {
    // One follow camera so far: the button brings it back in after a boost pulled it out.
    auto* assets = runtime().service<VehicleAssets>();
    if (VHX_CarControllerV3* car = assets ? assets->currentVehicle.get() : nullptr)
        car->camreturn();
}

void VHX_MobileButtons::SetQuality(int level) {
    runtime().settings().setQualityLevel(level);
}

void VHX_MobileButtons::SetControllerType(int type) {
    auto* assets = runtime().service<VehicleAssets>();
    // As with the mode, Custom has to remain the highest value for this check to hold.
    if (!assets || type < 0 || type > static_cast<int>(VHX_ControllerType::Custom)) return;
    assets->settings.controllerType = static_cast<VHX_ControllerType>(type);
    if (assets->settings.controllerType == VHX_ControllerType::Mobile) {
        showPedals();
        orgBrakeButtonPos = anchoredPositionOf(objectOf(brakeButton));
        // Late updates resume from here, and the next layout adds the steering widgets to the
        // pedals just shown.
        setEnabled(true);
    } else {
        // Hiding lasts only because the component is disabled as well; a running layout would show
        // its widgets again in the next frame.
        hideAll();
        setEnabled(false);
    }
}
