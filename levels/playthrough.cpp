/*
 * Registers a script command that plays the levels by calling the menu's and garage's own button
 * handlers and stepping frames until the game reacts. One Playthrough object lives for the whole
 * command and goes round the same loop per level: menu, garage, drive, report, menu. Scene objects
 * are looked up again at each stage, since scenes change in between. Waits are bounded by frames
 * or game seconds, so a stuck game ends in a reported failure.
 */
#include "levels/playthrough.h"

#include <cstdio>
#include <optional>
#include <string>

#include "common/scene_names.h"
#include "common/store_keys.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/headless/script_extensions.h"
#include "engine/platform/store.h"
#include "flow/guis.h"
#include "flow/play_ui.h"
#include "flow/truck_catalogue.h"
#include "gameplay/level_failure.h"
#include "gameplay/parkingbar_script.h"
#include "levels/autopilot.h"

namespace levels {

namespace {

// Levels 0 to 14; LevelLibrary::kLevelCount holds the same count separately, so the two must
// change together.
constexpr int kLevels = 15;
/// Game seconds a level may take before the run gives up on it.
constexpr double kLevelTimeout = 900.0;
/// Frames a scene change or a garage step may take.
constexpr int kSettleFrames = 3000;

class Playthrough {
public:
    // Without a truck number, the choice is made anew in the garage for each level.
    Playthrough(engine::ScriptCall& call, std::optional<int> truck) : call_(call), truck_(truck) {}

    bool playAll() {
        // Ownership goes into the store before the first garage visit, so chooseTruck finds the
        // given truck owned and does not buy it.
        if (truck_) giveTruck(*truck_);
        waitForScene(SceneNames::kMenu);
        call_.printLine("level  truck  result     game_s  cash_after");
        bool all = true;
        // playLevel stands first in the condition so that it still runs after an earlier failure;
        // with the operands swapped, one lost level would skip the rest.
        for (int level = 0; level < kLevels; ++level) all = playLevel(level) && all;
        return all;
    }

private:
    engine::Runtime& rt() { return call_.runtime(); }
    engine::Store& store() { return *rt().service<engine::Store>(); }

    bool playLevel(int level) {
        GUIs* menu = rt().findObjectOfType<GUIs>();
        if (!menu) call_.fail("playthrough: no menu to pick level " + std::to_string(level));
        menu->PLAYERMODES();  // the level map
        call_.stepFrame();
        menu->LevelSelection(level);
        waitForScene(SceneNames::kGamePlay);
        const int truck = chooseTruck();
        // Taken after the garage, so the reported time covers the drive alone.
        const double start = rt().time().time();
        const bool completed = drive();
        // Must come before either button below leaves the scene, because the report reads the
        // autopilot that lives in it.
        report(level, truck, completed, rt().time().time() - start);
        if (!completed) {
            call_.expectFailed("playthrough: level " + std::to_string(level) + " not completed");
            if (PlayUI* hud = rt().findObjectOfType<PlayUI>()) hud->OnHome();
        } else if (PlayUI* hud = rt().findObjectOfType<PlayUI>()) {
            hud->OnNext();
        }
        waitForScene(SceneNames::kMenu);
        return completed;
    }

    /// In the garage: the given truck, or the dearest one owned or affordable.
    int chooseTruck() {
        PlayUI* garage = rt().findObjectOfType<PlayUI>();
        if (!garage) call_.fail("playthrough: no garage in the gameplay scene");
        const int wanted = truck_ ? *truck_ : dearestAffordable();
        // The number shown is checked every frame but the button is pressed only at frames 0, 60,
        // 120 and so on, which makes at most 50 presses in 3000 frames.
        for (int frames = 0; garage->ModleNum != wanted && frames < kSettleFrames; ++frames) {
            if (frames % 60 == 0) garage->NextModleBtn();  // one press, then its wait
            call_.stepFrame();
        }
        if (garage->ModleNum != wanted)
            call_.fail("playthrough: the garage never showed truck " + std::to_string(wanted));
        // A truck not yet owned has to be bought before it is selected and the mission started.
        if (!owned(wanted)) garage->buyCars();
        garage->ModleSelctionBtn();
        garage->StartMisssion();
        call_.stepFrame();
        return wanted;
    }

    int dearestAffordable() {
        const int cash = store().getInt(StoreKeys::kCashIn);
        // Goes down by truck number and takes the first match, without comparing prices. If truck
        // 4 is owned and those above are neither owned nor within the cash, the result is 4; truck
        // 0 is the fallback.
        for (int truck = TruckCatalogue::kTruckCount - 1; truck > 0; --truck)
            if (owned(truck) || TruckCatalogue::priceOf(truck) <= cash) return truck;
        return 0;
    }

    bool owned(int truck) {
        // Truck 0 counts as owned without a store entry, so the search above can always end on it.
        return truck == 0 || store().getInt(StoreKeys::truckOwned(truck)) == 1;
    }

    void giveTruck(int truck) {
        if (truck > 0) store().setInt(StoreKeys::truckOwned(truck), 1);
    }

    /// The autopilot drives until the completion panel or a failure panel shows.
    bool drive() {
        // Created anew for each level; the pointer from the previous level belongs to a scene
        // already left.
        pilot_ = rt().createObject("Autopilot").addComponent<Autopilot>();
        const double until = rt().time().time() + kLevelTimeout;
        while (rt().time().time() < until) {
            call_.stepFrame();
            // Completion is tested first, so a frame that shows both panels counts as completed.
            // Running out of time counts as not completed.
            if (completionShown()) return true;
            if (failureShown()) return false;
        }
        return false;
    }

    static bool panelShown(const engine::Ref<engine::GameObject>& panel) {
        const engine::GameObject* shown = panel.get();
        // A panel counts as shown only if its parents are active too.
        return shown && shown->activeInHierarchy();
    }
    bool completionShown() {
        const auto* zone = rt().findObjectOfType<ParkingbarScript>();
        return zone && panelShown(zone->CompletePanel);
    }
    /// Obstacles, spikes and the boundary all open the one failure panel.
    bool failureShown() {
        // Either component may be absent from the level, so each is tested before its panel is
        // read.
        const auto* obstacle = rt().findObjectOfType<FailScript>();
        const auto* truck = rt().findObjectOfType<Pplayer>();
        return (obstacle && panelShown(obstacle->FailPanel)) ||
               (truck && panelShown(truck->FailPanel));
    }

    void waitForScene(std::string_view name) {
        for (int frames = 0; frames < kSettleFrames; ++frames) {
            const engine::Scene* scene = rt().scenes().activeScene();
            if (scene && scene->name() == name) {
                call_.stepFrame();  // its start sequence
                return;
            }
            call_.stepFrame();
        }
        call_.fail("playthrough: the scene \"" + std::string(name) + "\" never came");
    }

    void report(int level, int truck, bool completed, double seconds) {
        char line[160];
        std::snprintf(line, sizeof line, "%5d  %5d  %-9s  %6.1f  %10d", level, truck,
                      completed ? "completed" : "FAILED", seconds,
                      store().getInt(StoreKeys::kCashIn));
        // The text is copied out here because the buffer is used again for the suffix.
        std::string text = line;
        if (!completed && pilot_) {
            std::snprintf(line, sizeof line, "  (stopped %.0f m along the %.0f m route)",
                          pilot_->progressMetres, pilot_->routeMetres);
            text += line;
        }
        call_.printLine(text);
    }

    engine::ScriptCall& call_;
    std::optional<int> truck_;
    Autopilot* pilot_ = nullptr;  // lives in the gameplay scene it drives
};

}  // namespace

void addPlaythroughScriptCommand(engine::ScriptExtensions& extensions) {
    extensions.addCommand("playthrough", "playthrough [truck N]", [](engine::ScriptCall& call) {
        const auto& words = call.words();
        std::optional<int> truck;
        if (words.size() == 3 && words[1].text == "truck") {
            const double n = call.number(2);
            // Only whole numbers pass: 2.5 becomes 2 when cast, differs from the original and is
            // refused.
            if (n != static_cast<int>(n) || !TruckCatalogue::isTruck(static_cast<int>(n)))
                call.fail("playthrough: truck takes 0 to 9");
            truck = static_cast<int>(n);
        } else if (words.size() != 1) {
            call.fail("usage: playthrough [truck N]");
        }
        // The result can be dropped because playLevel has already recorded each failure with the
        // script call.
        Playthrough(call, truck).playAll();
    });
}

}  // namespace levels
