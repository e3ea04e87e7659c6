/*
 * Runs the gameplay scene's interface: it places the chosen level, opens and closes dialogs and
 * the control panel, and switches scenes. start() resets time and volume, then takes the level
 * number from the store to show that level's object and move the end point, either to a marker or
 * to fixed coordinates. OnPause and ShowCarCpanel change the time scale, and OnResume and
 * HideCarCpanel must set it back. Leaving for another scene does not restore time or volume, since
 * start() does so in both the menu and gameplay.
 */
#include "flow/play_ui.h"

#include <stdexcept>

#include "ads/ad_service.h"
#include "common/scene_names.h"
#include "common/store_keys.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/store.h"
#include "engine/ui/animation.h"
#include "engine/ui/animator.h"
#include "engine/ui/text.h"
#include "flow/dialog_button_delay.h"
#include "flow/level_placement.h"
#include "flow/shown.h"
#include "vehicle/car_controller.h"

namespace {

constexpr int kTargetFrameRate = 60;
/// Pause nearly stops the game rather than stopping it.
constexpr float kPausedTimeScale = 0.0001f;
/// The control-panel button pulses for this long of game time.
constexpr float kButtonPulseSeconds = 5.0f;
// Animator state names, passed to play() as they are; they must match the states of the panel's
// animator.
constexpr const char* kControlPanelOpen = "CntPanel2";
constexpr const char* kControlPanelClose = "CntPanel3";

}  // namespace

engine::Store& PlayUI::store() const {
    engine::Store* s = runtime().service<engine::Store>();
    if (!s) throw std::logic_error("PlayUI: the engine provides no store");
    return *s;
}

void PlayUI::start() {
    // Needed when the scene is reloaded from the pause dialog, which leaves the scale at 0.0001
    // and the volume at 0.
    runtime().time().setTimeScale(1.0f);
    runtime().settings().setMasterVolume(1.0f);
    garageStart();
    engine::Log::info("add  Cash For Test");
    LevelSelection();
    startRoutine("btnAnimoff");
    setShown(missiodia, true);
}

void PlayUI::update() {
    runtime().settings().setTargetFrameRate(kTargetFrameRate);
}

// ---- level placement ----------------------------------------------------------------------

void PlayUI::LevelSelection() {
    // This is the number GUIs::LevelSelection saved before loading the scene.
    const int level = store().getInt(StoreKeys::kLevelNumber);
    const std::optional<LevelPlacement> place = levelPlacement(level);
    if (!place) return;  // no such level: nothing is placed, the level simply has no content
    // The scene's list may be shorter than the table of levels, so it is checked separately.
    // Negative numbers were already refused by levelPlacement(), so the cast cannot wrap.
    if (static_cast<std::size_t>(level) < levels.size())
        setShown(levels[static_cast<std::size_t>(level)], true);
    if (place->atMarker) {
        placeAtMarker(level);
        return;
    }
    if (engine::GameObject* end = Endpoint.get()) {
        end->transform().setPosition(place->endpoint);
        // Replaces the whole rotation, so a tilt the end point had in the scene is lost.
        end->transform().setRotation(engine::quatFromEuler({0.0f, place->turnDegrees, 0.0f}));
    }
    // Only levels 12 and 14 carry a boundary position; for the rest the object stays put.
    if (engine::GameObject* b = boundery.get(); b && place->boundary)
        b->transform().setPosition(*place->boundary);
}

// Copies both position and rotation from the marker, unlike the fixed places, which turn about the
// vertical axis only. If either object is missing, nothing moves and the error is logged.
void PlayUI::placeAtMarker(int level) {
    const auto index = static_cast<std::size_t>(level);
    engine::GameObject* marker = index < levelsposes.size() ? levelsposes[index].get() : nullptr;
    engine::GameObject* end = Endpoint.get();
    if (!marker || !end) {
        engine::Log::error("PlayUI: level " + std::to_string(level) +
                           " has no place marker or no end point; the end point stays put");
        return;
    }
    end->transform().setPosition(marker->transform().position());
    end->transform().setRotation(marker->transform().rotation());
}

engine::Routine PlayUI::btnAnimoff() {
    co_await engine::waitSeconds(kButtonPulseSeconds);
    engine::GameObject* button = CarcPanellbtn.get();
    if (auto* pulse = button ? button->getComponent<engine::Animation>() : nullptr)
        pulse->setEnabled(false);
}

// ---- dialogs ------------------------------------------------------------------------------

void PlayUI::StartMisssion() {
    AdService::hideBanner2();
    AdService::hideBigBanner();
    AdService::showBanner();
}

// Time, volume, panels and banners change together here, and OnResume has to undo each of them; a
// setting added to one needs its reverse in the other.
void PlayUI::OnPause() {
    engine::Log::info("Pauseee");
    setShown(RcPanel, false);
    runtime().time().setTimeScale(kPausedTimeScale);
    setShown(PausePanel, true);
    runtime().settings().setMasterVolume(0.0f);
    AdService::showAd(AdService::fields()._interstitialOnGpEndId);
    AdService::hideBanner();
    AdService::showBigBanner();
    AdService::showBanner2();
    engine::Log::info("SBB DP");
    // Has to come after the pause panel is shown, because the helper looks for a shown object.
    startDialogButtonDelay(runtime());
}

void PlayUI::OnResume() {
    AdService::hideBigBanner();
    AdService::showBanner();
    AdService::hideBanner2();
    engine::Log::info("HBB Bresume");
    setShown(RcPanel, true);
    setShown(PausePanel, false);
    runtime().time().setTimeScale(1.0f);
    runtime().settings().setMasterVolume(1.0f);
}

// The stored level number is left alone, so the reloaded scene places the same level again.
void PlayUI::OnRestart() {
    engine::Log::info("HBB BR");
    runtime().scenes().loadScene(SceneNames::kGamePlay);
}

void PlayUI::OnCompleteRestart() {
    engine::Log::info("HBB BR");
    // With 4 stored after finishing level 3, this writes 3 back, and the reloaded scene then reads
    // it in start().
    engine::Store& s = store();
    // The completion already counted the level as done; step back to play it again.
    s.setInt(StoreKeys::kLevelNumber, s.getInt(StoreKeys::kLevelNumber) - 1);
    runtime().scenes().loadScene(SceneNames::kGamePlay);
}

void PlayUI::OnHome() {
    AdService::hideBigBanner();
    AdService::showBanner();
    engine::Log::info("HBB BM");
    runtime().scenes().loadScene(SceneNames::kMenu);
}

// Returns to the menu rather than loading a level directly, and does not change the stored number.
void PlayUI::OnNext() {
    AdService::hideBigBanner();
    AdService::showBanner();
    engine::Log::info("HBB BN");
    runtime().scenes().loadScene(SceneNames::kMenu);
}

void PlayUI::ShowCarCpanel() {
    playControlPanel(kControlPanelOpen);
    // Stops game time completely, where OnPause leaves it creeping; the volume and banners are not
    // touched.
    runtime().time().setTimeScale(0.0f);
}

void PlayUI::HideCarCpanel() {
    playControlPanel(kControlPanelClose);
    // Sets normal speed outright instead of restoring an earlier scale.
    runtime().time().setTimeScale(1.0f);
}

void PlayUI::playControlPanel(const char* state) {
    engine::GameObject* panel = CarcPanell.get();
    // An unset panel or one without an animator is skipped, so callers still change the time
    // scale.
    if (auto* animator = panel ? panel->getComponent<engine::Animator>() : nullptr)
        animator->play(state);
}

// Only raises a flag on the controller of the truck numbered `ModleNum`; nothing here lowers it
// again. A missing truck or controller makes the call do nothing.
void PlayUI::cameraReverse() {
    engine::GameObject* shown = truck(ModleNum);
    if (auto* car = shown ? shown->getComponent<VHX_CarControllerV3>() : nullptr)
        car->camreverser = true;
}

// The names are matched as text by scene data and by startRoutine(), as with "btnAnimoff" in
// start(), so a changed spelling here breaks those references without a compile error.
void PlayUI::describe(engine::Visitor& v) {
    v.field("CarSelectionPanel", CarSelectionPanel);
    v.field("carscam", carscam);
    v.field("vhxcam", vhxcam);
    v.field("CarModle", CarModle);
    v.field("ModleNum", ModleNum);
    v.field("buybtn", buybtn);
    v.field("Selectbtn", Selectbtn);
    v.field("LockImage", LockImage);
    v.field("PurchasedText", PurchasedText);
    v.field("LowCashText", LowCashText);
    v.field("cash", cash);
    v.field("CashRequired", CashRequired);
    v.field("RcPanel", RcPanel);
    v.field("PausePanel", PausePanel);
    v.field("CarcPanell", CarcPanell);
    v.field("CarcPanellbtn", CarcPanellbtn);
    v.field("missiodia", missiodia);
    v.field("Endpoint", Endpoint);
    v.field("boundery", boundery);
    v.field("levels", levels);
    v.field("levelsposes", levelsposes);
    v.operation("NextModleBtn", [this] { NextModleBtn(); });
    v.operation("PreviousModleBtn", [this] { PreviousModleBtn(); });
    v.operation("buyCars", [this] { buyCars(); });
    v.operation("ModleSelctionBtn", [this] { ModleSelctionBtn(); });
    v.operation("OnPause", [this] { OnPause(); });
    v.operation("OnResume", [this] { OnResume(); });
    v.operation("OnRestart", [this] { OnRestart(); });
    v.operation("OnCompleteRestart", [this] { OnCompleteRestart(); });
    v.operation("OnHome", [this] { OnHome(); });
    v.operation("OnNext", [this] { OnNext(); });
    v.operation("StartMisssion", [this] { StartMisssion(); });
    v.operation("ShowCarCpanel", [this] { ShowCarCpanel(); });
    v.operation("HideCarCpanel", [this] { HideCarCpanel(); });
    v.operation("cameraReverse", [this] { cameraReverse(); });
    v.routine("NextCar", [this] { return NextCar(); });
    v.routine("PreviousCar", [this] { return PreviousCar(); });
    v.routine("btnAnimoff", [this] { return btnAnimoff(); });
    v.routine("textoffLater", [this] { return textoffLater(); });
}
