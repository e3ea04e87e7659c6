#pragma once
// The menu scene's behaviour: the main menu, the three pages of the level map,
// the quit dialog and the loading panel. It shows the cash, unlocks the level
// buttons the player has reached, opens the rate-us and more-games links and,
// when a level is chosen, stores its number and loads the gameplay scene, after
// a loading bar of about 5 s when the configuration asks for one.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine

class GUIs final : public engine::Behaviour {
    HR_COMPONENT(GUIs)

    engine::Ref<engine::GameObject> MainPanel;
    engine::Ref<engine::GameObject> LevelPanal;   ///< level map, page 1
    engine::Ref<engine::GameObject> LevelPanel2;  ///< page 2
    engine::Ref<engine::GameObject> levelPanel3;  ///< page 3
    /// Map content shown and hidden together with the first page.
    engine::Ref<engine::GameObject> levels;
    engine::Ref<engine::GameObject> LoadingPanel;
    engine::Ref<engine::GameObject> QuitPanel;
    /// The delayed loading bar is running.
    bool isloading = false;
    engine::Ref<engine::Slider> loadingbar;
    /// Entry i is the button of level i.
    std::vector<engine::Ref<engine::Button>> LevelNum;
    engine::Ref<engine::Text> Cashin;

    void awake() override;
    void start() override;
    void update() override;
    void describe(engine::Visitor& v) override;

    void PlayClickS();
    void MISSIONS();
    void GAMEMODES();
    void PLAYERMODES();
    void OnPlay();
    void LevelBackbtn();
    void levelp1();
    void levelp2();
    void levelp3();
    void levelp3back();
    void OnQuit();
    void OnQuitYes();
    void OnQuitNo();
    void rateUs();
    void moreApps();
    void LevelSelection(int num);

    /// Waits until a following frame, then loads the gameplay scene.
    engine::Routine Onload();

private:
    /// Makes level buttons 0 to the saved "compare" interactable; never the reverse.
    void unlockLevels();
};
