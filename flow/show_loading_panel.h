#pragma once
// The loading panel of the start-up scene. It keeps the spinner turning until the
// advertising configuration has been applied, then (once per process) copies the
// two delay flags into the saved game and either offers the new game's download
// (the new-version dialog) or shows the loading panel, whose ad start-up leads on
// to the menu. Offline it leaves the start-up scene at once, and after 41 s of game
// time in any case.

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

class ShowLoadingPanel final : public engine::Behaviour {
    HR_COMPONENT(ShowLoadingPanel)

    /// Class-wide: the panel decision has been taken in this process.
    static inline bool adsAlreadyShown = false;
    /// Game time after which the scene is left whatever happened.
    static constexpr float kFailSafeSeconds = 41.0f;

    engine::Ref<engine::GameObject> DownloadNewGameDialog;
    /// Carries the ad start-up (NativeAdScene), switched off until the decision.
    engine::Ref<engine::GameObject> Loading_Panel_NativeAd;
    engine::Ref<engine::GameObject> Spinner;
    /// Game time spent by this behaviour.
    float time = 0.0f;

    void update() override;
    void onGUI() override;

    /// The dialog's download control.
    void OpenNewGameStoreLink();
    /// The dialog's cancel control.
    void CanceledNewGameStoreLink();

    void describe(engine::Visitor& v) override;

    static void resetForTests();

private:
    void decide();
    void showLoadingPanel();
    void openNewGameStoreLink();
};
