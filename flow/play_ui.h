#pragma once
// The gameplay scene's HUD behaviour. At scene start it restores time and sound,
// opens the garage on the chosen truck, places the level that "level_number"
// names and shows the mission dialog. It runs the garage (browsing, buying and
// choosing trucks), the pause dialog, the control panel and the camera request,
// and the controls of the completion and failure panels, which reload the level
// or return to the menu.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine {
class Store;
class Text;
}  // namespace engine

class PlayUI final : public engine::Behaviour {
    HR_COMPONENT(PlayUI)

    // ---- garage ----
    engine::Ref<engine::GameObject> CarSelectionPanel;
    engine::Ref<engine::GameObject> carscam;  ///< the garage camera
    engine::Ref<engine::GameObject> vhxcam;   ///< the driving camera
    /// The ten drivable trucks, index = truck number.
    std::vector<engine::Ref<engine::GameObject>> CarModle;
    /// The truck shown in the garage, 0 to 9.
    int ModleNum = 0;
    engine::Ref<engine::GameObject> buybtn;
    engine::Ref<engine::GameObject> Selectbtn;
    engine::Ref<engine::GameObject> LockImage;
    engine::Ref<engine::GameObject> PurchasedText;
    engine::Ref<engine::GameObject> LowCashText;
    engine::Ref<engine::Text> cash;
    engine::Ref<engine::Text> CashRequired;

    // ---- HUD ----
    engine::Ref<engine::GameObject> RcPanel;  ///< the on-screen driving controls
    engine::Ref<engine::GameObject> PausePanel;
    /// The control panel; its animator has the states "CntPanel2" (open) and "CntPanel3" (close).
    engine::Ref<engine::GameObject> CarcPanell;
    /// Opens the control panel; pulses for the level's first seconds.
    engine::Ref<engine::GameObject> CarcPanellbtn;
    engine::Ref<engine::GameObject> missiodia;
    engine::Ref<engine::GameObject> Endpoint;
    engine::Ref<engine::GameObject> boundery;
    /// The content of each level, index = level number.
    std::vector<engine::Ref<engine::GameObject>> levels;
    /// Place markers of levels 0 to 4.
    std::vector<engine::Ref<engine::GameObject>> levelsposes;

    void start() override;
    void update() override;
    void describe(engine::Visitor& v) override;

    // Garage controls.
    void NextModleBtn();
    void PreviousModleBtn();
    void buyCars();
    void ModleSelctionBtn();

    // HUD and dialog controls.
    void OnPause();
    void OnResume();
    void OnRestart();
    void OnCompleteRestart();
    void OnHome();
    void OnNext();
    void StartMisssion();
    void ShowCarCpanel();
    void HideCarCpanel();
    void cameraReverse();

    /// Refreshes buy, select, lock and price for the truck shown.
    void CarCheck();
    /// Hides both purchase messages.
    void textoff();
    /// Shows the level's content and moves its end point (and boundary) into place.
    void LevelSelection();

    engine::Routine NextCar();
    engine::Routine PreviousCar();
    /// Stops the control-panel button's pulse after the level's first seconds.
    engine::Routine btnAnimoff();
    engine::Routine textoffLater();

private:
    engine::Store& store() const;
    void garageStart();
    engine::GameObject* truck(int index) const;
    void showTruck(int index, bool shown);
    /// Hides every truck but `index` and makes it the one shown.
    void showOnlyTruck(int index);
    bool owned(int index) const;
    void playControlPanel(const char* state);
    void placeAtMarker(int level);
};
