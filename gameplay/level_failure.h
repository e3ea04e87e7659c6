#pragma once
// The two ways a level fails. FailScript sits on each obstacle (a trigger volume) and
// reacts to the truck's "Player" collider; Pplayer sits on the truck and reacts to
// spike strips ("Sspikes"), throwing the truck back with a blast and stopping the strip.
// Both hide the driving controls, show the failure text and mute the game at once;
// five seconds of game time later their own levelFail shows the failure panel, runs
// the ads and all but freezes the game. Every contact starts its own levelFail.

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

/// The time scale a failed level is left at: almost still, so the scene stays alive.
inline constexpr float kFailedTimeScale = 0.001f;
inline constexpr float kFailPanelDelaySeconds = 5.0f;

class FailScript final : public engine::Behaviour {
    HR_COMPONENT(FailScript)

    engine::Ref<engine::GameObject> FailPanel;
    engine::Ref<engine::GameObject> FailText;
    engine::Ref<engine::GameObject> rcpanel;
    /// The follow camera's object; the camera stops where it is.
    engine::Ref<engine::GameObject> vhxcam;

    void onTriggerEnter(engine::Collider& other) override;
    engine::Routine levelFail();
    void describe(engine::Visitor& v) override;
};

class Pplayer final : public engine::Behaviour {
    HR_COMPONENT(Pplayer)

    /// The blast's push on the truck's body, N over one physics step, world axes.
    static constexpr engine::Vec3 kBlastForce{0.0f, 10000.0f, -1000000.0f};

    engine::Ref<engine::GameObject> FailPanel;
    engine::Ref<engine::GameObject> FailText;
    engine::Ref<engine::GameObject> rcpanel;
    engine::Ref<engine::GameObject> blastobj;

    void onTriggerEnter(engine::Collider& other) override;
    engine::Routine levelFail();
    void describe(engine::Visitor& v) override;

private:
    void blast(engine::GameObject& strip);
};
