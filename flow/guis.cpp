/*
 * Drives the menu by showing and hiding panels in answer to the operations that describe() exposes
 * by name. start() resets time and volume, shows the cash and unlocks level buttons; the panel
 * methods then switch pages and request ads. LevelSelection stores the chosen number and takes one
 * of two ways: straight to the Onload routine, or through `isloading`, which lets update() fill
 * the bar and start Onload once it is full. Both ways end by loading the gameplay scene.
 */
#include "flow/guis.h"

#include <algorithm>
#include <string>

#include "ads/ad_service.h"
#include "common/scene_names.h"
#include "common/store_keys.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/application.h"
#include "engine/platform/links.h"
#include "engine/platform/store.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "flow/shown.h"

namespace {

constexpr int kTargetFrameRate = 60;
/// The loading bar rises this much per second of game time ...
constexpr float kLoadingBarRate = 4.0f;
/// ... and the gameplay scene loads once it reaches this value (5 s from 0).
constexpr float kLoadingBarFull = 20.0f;
/// Onload's wait: long enough to land in a following frame.
constexpr float kOnloadWait = 0.001f;
constexpr const char* kStoreLinkPrefix = "market://details?id=";

// Throws rather than returning null, so callers use the result unchecked. Application and Links
// are treated as optional instead and are tested where they are used.
engine::Store* storeOf(const engine::Runtime& runtime) {
    engine::Store* store = runtime.service<engine::Store>();
    if (!store) throw std::logic_error("GUIs: the engine provides no store");
    return store;
}

}  // namespace

void GUIs::awake() {
    AdService::initBanner(AdService::fields()._bannerAdUnitId, sdk::ads::BannerPosition::TopLeft);
}

void GUIs::start() {
    AdService::showBanner();
    AdService::showAd(AdService::fields()._interstitialOnSelectionId);
    // A level may have left the game paused or silent.
    runtime().time().setTimeScale(1.0f);
    runtime().settings().setMasterVolume(1.0f);
    // The label is optional, but the store is needed in any case, since unlockLevels() reads it
    // too.
    if (Cashin) Cashin->text = std::to_string(storeOf(runtime())->getInt(StoreKeys::kCashIn));
    unlockLevels();
}

void GUIs::unlockLevels() {
    const int compare = storeOf(runtime())->getInt(StoreKeys::kCompare);
    // Clamps to the last button: a saved 20 with 15 buttons gives 14, and a saved 0 unlocks button
    // 0 alone. The size is cast to int before the subtraction, so an empty list gives -1 and the
    // loop does not run.
    const int last = std::min(compare, static_cast<int>(LevelNum.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        if (engine::Button* button = LevelNum[static_cast<std::size_t>(i)].get())
            button->setInteractable(true);
    }
}

void GUIs::update() {
    runtime().settings().setTargetFrameRate(kTargetFrameRate);
    if (!isloading) return;
    engine::Slider* bar = loadingbar.get();
    if (!bar) return;
    // The slider itself holds the progress. At 60 frames per second each frame adds 4 / 60, about
    // 0.067, so a bar starting at 0 fills in about 300 frames.
    bar->setValue(bar->value() + kLoadingBarRate * runtime().time().deltaTime());
    if (bar->value() >= kLoadingBarFull) {
        // Cleared before the routine starts; otherwise the next update() would start Onload a
        // second time.
        isloading = false;
        startRoutine("Onload");
    }
}

void GUIs::PlayClickS() {
    AdService::showBanner();
    AdService::showAd(AdService::fields()._interstitialOnGpEndId);
}

void GUIs::MISSIONS() {
    AdService::showAd(AdService::fields()._ModeSelectionId);
}

void GUIs::GAMEMODES() {
    AdService::showAd(AdService::fields()._SingleVSMultiplayerId);
}

// Goes on to the first map page after requesting its ad, whereas MISSIONS and GAMEMODES leave the
// panels alone.
void GUIs::PLAYERMODES() {
    AdService::showAd(AdService::fields()._LevelSelectionId);
    OnPlay();
}

void GUIs::OnPlay() {
    setShown(MainPanel, false);
    setShown(LevelPanal, true);
    setShown(levels, true);
}

void GUIs::LevelBackbtn() {
    setShown(LevelPanal, false);
    setShown(levels, false);
    setShown(MainPanel, true);
}

void GUIs::levelp1() {
    setShown(LevelPanal, true);
    setShown(levels, true);
    setShown(LevelPanel2, false);
}

void GUIs::levelp2() {
    setShown(LevelPanal, false);
    setShown(LevelPanel2, true);
}

void GUIs::levelp3() {
    setShown(LevelPanel2, false);
    setShown(levelPanel3, true);
}

void GUIs::levelp3back() {
    setShown(LevelPanel2, true);
    setShown(levelPanel3, false);
}

// Swaps the small banner for the big one while the quit dialog is up; OnQuitNo reverses both the
// banners and the panels, so changes here need a match there.
void GUIs::OnQuit() {
    AdService::hideBanner();
    AdService::showBigBanner();
    engine::Log::info("SBB exit");
    setShown(MainPanel, false);
    setShown(QuitPanel, true);
}

void GUIs::OnQuitYes() {
    if (auto* app = runtime().service<engine::Application>()) app->quit();
}

void GUIs::OnQuitNo() {
    AdService::hideBigBanner();
    AdService::showBanner();
    engine::Log::info("HBB exit");
    setShown(QuitPanel, false);
    setShown(MainPanel, true);
}

void GUIs::rateUs() {
    // The link goes to the platform as it is, even without an identifier.
    const std::string id = storeOf(runtime())->getString(StoreKeys::kBundleIdentifier);
    if (auto* links = runtime().service<engine::Links>()) links->open(kStoreLinkPrefix + id);
}

void GUIs::moreApps() {
    const std::string link = storeOf(runtime())->getString(StoreKeys::kMoreApps);
    if (auto* links = runtime().service<engine::Links>()) links->open(link);
}

// The number must be stored before the scene changes, because PlayUI::LevelSelection reads it from
// the store when gameplay starts. It is not range-checked here; levelPlacement() refuses numbers
// that are no level.
void GUIs::LevelSelection(int num) {
    AdService::showAd(AdService::fields()._interstitialOnGpEndId);
    engine::Store& store = *storeOf(runtime());
    store.setInt(StoreKeys::kLevelNumber, num);
    setShown(LevelPanal, false);
    setShown(LevelPanel2, false);
    setShown(levels, false);
    setShown(LoadingPanel, true);
    // Only a saved 1 selects the loading bar; for other values Onload starts at once.
    if (store.getInt(StoreKeys::kEnableDelayForLevelSelectionLoadingPanel) != 1) {
        startRoutine("Onload");
        return;
    }
    engine::Log::info("InDelayy");
    AdService::hideBanner();
    AdService::showBigBanner();
    engine::Log::info("SBB level");
    isloading = true;
}

// The wait gives control back to the engine first, so the loading panel shown just before can
// appear ahead of the scene load.
engine::Routine GUIs::Onload() {
    co_await engine::waitSeconds(kOnloadWait);
    engine::Log::info("HBB level");
    runtime().scenes().loadScene(SceneNames::kGamePlay);
}

// These strings are what scene data and startRoutine() refer to, so their spelling must stay as it
// is even if a member is renamed.
void GUIs::describe(engine::Visitor& v) {
    v.field("MainPanel", MainPanel);
    v.field("LevelPanal", LevelPanal);
    v.field("LevelPanel2", LevelPanel2);
    v.field("levelPanel3", levelPanel3);
    v.field("levels", levels);
    v.field("LoadingPanel", LoadingPanel);
    v.field("QuitPanel", QuitPanel);
    v.field("isloading", isloading);
    v.field("loadingbar", loadingbar);
    v.field("LevelNum", LevelNum);
    v.field("Cashin", Cashin);
    v.operation("PlayClickS", [this] { PlayClickS(); });
    v.operation("MISSIONS", [this] { MISSIONS(); });
    v.operation("GAMEMODES", [this] { GAMEMODES(); });
    v.operation("PLAYERMODES", [this] { PLAYERMODES(); });
    v.operation("OnPlay", [this] { OnPlay(); });
    v.operation("LevelBackbtn", [this] { LevelBackbtn(); });
    v.operation("levelp1", [this] { levelp1(); });
    v.operation("levelp2", [this] { levelp2(); });
    v.operation("levelp3", [this] { levelp3(); });
    v.operation("levelp3back", [this] { levelp3back(); });
    v.operation("OnQuit", [this] { OnQuit(); });
    v.operation("OnQuitYes", [this] { OnQuitYes(); });
    v.operation("OnQuitNo", [this] { OnQuitNo(); });
    v.operation("rateUs", [this] { rateUs(); });
    v.operation("moreApps", [this] { moreApps(); });
    v.operation("LevelSelection", [this](int num) { LevelSelection(num); });
    v.routine("Onload", [this] { return Onload(); });
}
