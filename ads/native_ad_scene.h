#pragma once
// The ad start-up of the start-up scene. Once the loading panel enables it and the
// configuration is in place, it configures and initialises the ad-mediation SDK
// with the placement identifiers of AdService; when the SDK is ready it creates the
// banners, preloads the interstitials and the rewarded video, switches analytics
// on and, after the configured wait, loads the next scene (the menu). Offline it
// leaves at once, and after 31 s of game time in any case. It also shows or hides
// the start-up scene's cross-promotion icon.

#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

class NativeAdScene final : public engine::Behaviour {
    HR_COMPONENT(NativeAdScene)

    /// Class-wide: the SDK has not been configured in this process yet.
    static inline bool isPluginsLoaded = true;
    /// Game time after which the scene is left whatever the SDK does.
    static constexpr float kFailSafeSeconds = 31.0f;
    /// The start-up wait when the configuration gives none that reads as a number.
    static constexpr float kDefaultWaitSeconds = 6.0f;

    /// This behaviour has started the SDK configuration.
    bool adsAlreadyShown = false;
    /// Game time spent while enabled.
    float time = 0.0f;
    engine::Ref<engine::GameObject> MiniAdIcon1;
    /// Carries the SDK's manager component and the mediated networks' settings.
    engine::Ref<engine::GameObject> AdSdkManagerObj;

    void update() override;
    void onGUI() override;

    /// Configures the SDK, once per process.
    void initialization();
    void ConfigureAdUnits();
    void OnSdkInitializedEvent(const std::string& adUnitId);
    /// The start-up wait, then the hand-over to the next scene.
    engine::Routine delay17seconds();
    void showHideMiniAdIcon();

    /// Seconds of the start-up wait given as text: a decimal number written with "."
    /// whatever the machine's locale; anything else (absent, "abc", "2,5") is the default.
    static float loadingWaitSeconds(const std::optional<std::string>& text);

    void describe(engine::Visitor& v) override;

    static void resetForTests();

private:
    void setNetworkSettings(engine::GameObject& manager);
    void startAnalytics();
};
