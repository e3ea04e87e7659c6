#include "app/desktop_game.h"

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/platform/input.h"
#include "engine/render/desktop_app.h"
#include "flow/guis.h"
#include "flow/play_ui.h"
#include "vehicle/car_controller.h"
#include "vehicle/truck_recovery.h"
#include "vehicle/vehicle_assets.h"
#include "vehicle/vhx_camera.h"

namespace {

/// Ground colours by physics material, so grip shows before the truck finds it.
engine::Vec4 colliderColor(const engine::Collider& collider) {
    if (collider.attachedRigidbody()) return {0.80f, 0.14f, 0.10f, 1.0f};
    const std::string_view material = collider.material();
    if (material == "Grass") return {0.33f, 0.56f, 0.24f, 1.0f};
    if (material == "Asphalt") return {0.27f, 0.28f, 0.30f, 1.0f};
    if (material == "Ice") return {0.80f, 0.90f, 0.97f, 1.0f};
    return {0.55f, 0.55f, 0.52f, 1.0f};
}

engine::SceneView followView(const engine::Scene& scene) {
    engine::SceneView view;
    view.colliderColor = colliderColor;
    for (const auto& object : scene.objects()) {
        if (!object->activeInHierarchy()) continue;
        if (auto* follow = object->getComponent<VHX_Camera>(); follow && !view.eye) {
            view.eye = object.get();
            if (VHX_CarControllerV3* car = follow->playerCar.get())
                view.subject = &car->gameObject();
        }
        if (auto* car = object->getComponent<VHX_CarControllerV3>(); car && !view.subject)
            view.subject = object.get();
    }
    return view;
}

/// Controller buttons press the keys the truck's settings name, so pad and keyboard
/// drive the same way whatever keys the settings choose. Only changes are written,
/// so a script's held axes and keys stay while the pad rests.
void controllerOnKeys(const engine::DrivingInput& d, const engine::DrivingInput& before,
                      engine::Runtime& runtime) {
    engine::Input* input = runtime.service<engine::Input>();
    if (!input) return;
    const VHX_Settings& s = VehicleAssets::settingsOf(runtime);
    // Settings may name their own axes; the desktop writes the usual two as well.
    if (d.vertical != before.vertical) input->setAxis(s.verticalInput, d.vertical);
    if (d.horizontal != before.horizontal) input->setAxis(s.horizontalInput, d.horizontal);
    auto press = [input](const std::string& key, bool held, bool was) {
        const auto code = engine::keyCodeFromName(key);
        if (code && held != was) input->setKey(*code, held);
    };
    press(s.handbrakeKB, d.handbrake, before.handbrake);
    press(s.boostKB, d.boost, before.boost);
    press(s.shiftGearUp, d.gearUp, before.gearUp);
    press(s.shiftGearDown, d.gearDown, before.gearDown);
    press(TruckRecovery::kDefaultKey, d.recover, before.recover);
}

/// The player's control mode from the desktop settings, onto the truck's settings.
void applyControlMode(const engine::DesktopSettings& settings, engine::Runtime& runtime) {
    auto* assets = runtime.service<VehicleAssets>();
    if (!assets) return;
    assets->settings.controllerType = settings.controlMode == "mobile"
                                          ? VHX_ControllerType::Mobile
                                          : VHX_ControllerType::Keyboard;
}

/// The control mode the player picked in game (the sandbox's touch / keyboard
/// switch), for the settings file.
void collectControlMode(engine::DesktopSettings& settings, const engine::Runtime& runtime) {
    const VHX_ControllerType type = VehicleAssets::settingsOf(runtime).controllerType;
    if (type == VHX_ControllerType::Mobile) settings.controlMode = "mobile";
    if (type == VHX_ControllerType::Keyboard) settings.controlMode = "keyboard";
}

/// Time runs this slowly while a scene without a HUD (the sandbox) is paused, as
/// the HUD's own pause does, so routines still see frames go by.
constexpr float kPausedTimeScale = 0.0001f;

bool shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.get();
    return o && o->activeSelf();
}

/// In a level the HUD pauses: Esc opens its pause dialog or, open, closes it again;
/// losing focus only ever opens it.
void pauseLevel(PlayUI& hud, engine::PauseRequest why) {
    const bool paused = shown(hud.PausePanel);
    if (why == engine::PauseRequest::Back && paused)
        hud.OnResume();
    else if (!paused)
        hud.OnPause();
}

/// In the menu Esc asks whether to quit, and closes that dialog when it is open.
void backInMenu(GUIs& menu, engine::PauseRequest why) {
    if (why != engine::PauseRequest::Back) return;
    if (shown(menu.QuitPanel))
        menu.OnQuitNo();
    else
        menu.OnQuit();
}

/// Scenes without a HUD (the sandbox): Esc pauses and resumes by time alone.
void pauseByTime(engine::Runtime& runtime, engine::PauseRequest why) {
    engine::Time& time = runtime.time();
    const bool paused = time.timeScale() <= kPausedTimeScale;
    if (why == engine::PauseRequest::FocusLost || !paused) {
        if (!paused) engine::Log::info("Paused");
        time.setTimeScale(kPausedTimeScale);
        return;
    }
    engine::Log::info("Resumed");
    time.setTimeScale(1.0f);
}

/// Esc and a window that loses focus: whatever pausing or going back means in the
/// scene the player is in.
void pauseOrBack(engine::PauseRequest why, engine::Runtime& runtime) {
    if (PlayUI* hud = runtime.findObjectOfType<PlayUI>())
        pauseLevel(*hud, why);
    else if (GUIs* menu = runtime.findObjectOfType<GUIs>())
        backInMenu(*menu, why);
    else
        pauseByTime(runtime, why);
}

float playerEngineRpm(const engine::Runtime& runtime) {
    const VHX_CarControllerV3* car = runtime.findObjectOfType<VHX_CarControllerV3>();
    return car && car->engineRunning ? car->engineRPM : 0.0f;
}

}  // namespace

void addDesktopGameHooks(engine::DesktopOptions& options) {
    options.sceneView = followView;
    options.drivingInputSink = controllerOnKeys;
    options.applySettings = applyControlMode;
    options.collectSettings = collectControlMode;
    options.pauseRequest = pauseOrBack;
    options.engineRpm = playerEngineRpm;
}
