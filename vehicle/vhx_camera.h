#pragma once
// The follow camera on the object named "VHXCamera": it keeps the player's truck
// in view from behind, `followDistance` units back and `height` units up, looking
// at the truck. The boost pulls it back and the HUD's camera button brings it in
// by changing that distance.

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

class VHX_CarControllerV3;

class VHX_Camera final : public engine::Behaviour {
    HR_COMPONENT(VHX_Camera)

    /// The truck to follow; empty: the first vehicle controller in the scene.
    engine::Ref<VHX_CarControllerV3> playerCar;
    float followDistance = 20.0f;  ///< units behind the truck
    float height = 6.0f;           ///< units above it
    /// How quickly the camera swings round behind a turning truck, per second; 0 stays
    /// right behind it. A little lag shows the truck's side in the turns.
    float rotationDamping = 0.0f;

    void describe(engine::Visitor& v) override;
    void lateUpdate() override;

private:
    engine::Vec3 back_{0.0f};  // the direction the camera sits in, level; zero until placed
};
