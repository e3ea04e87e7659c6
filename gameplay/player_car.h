#pragma once
// The game's own behaviour on the player's truck: the stunt sequence. A zone tagged
// "start_stunt" slows the game to 0.3 and hands the gameplay camera from the follow
// camera to this behaviour, which glides it in turn to three viewpoints of the level,
// always looking at the truck; a zone tagged "End_stunt" gives it back at normal speed.
//
// The stages change through the timed routines Onesec, Onesec1 and Onesec2: every frame
// of stage 0 starts an Onesec, and each routine, once started, runs to its end (also
// after the stunt), so the stage moves on every 0.65 s of game time.

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

class PlayerCar final : public engine::Behaviour {
    HR_COMPONENT(PlayerCar)

    static constexpr float kStuntTimeScale = 0.3f;
    static constexpr float kStageSeconds = 0.65f;
    /// Fraction of the remaining way to the viewpoint per second of game time.
    static constexpr float kGlideRate = 3.0f;

    /// The gameplay camera: carries the follow camera (VHX_Camera) and SmoothFollow1.
    engine::Ref<engine::GameObject> Player_Car_Camera;
    int switcher = 0;      ///< stunt camera stage: 0, 1 or 2
    bool checker = false;  ///< a stunt is running
    engine::Ref<engine::GameObject> stunt_point_One;
    engine::Ref<engine::GameObject> Stunt_Point_Two;
    engine::Ref<engine::GameObject> Stunt_Point_Three;

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    /// Writes the stage to the log ("value2"); changes nothing.
    void changeCameraPosition();

    engine::Routine Onesec();
    engine::Routine Onesec1();
    engine::Routine Onesec2();

    void describe(engine::Visitor& v) override;

private:
    void beginStunt();
    void endStunt();
    /// Hands the camera to the follow camera (`follow`) or to the stunt views.
    void followCameraOn(bool follow);
    engine::GameObject* stageViewpoint() const;
};
