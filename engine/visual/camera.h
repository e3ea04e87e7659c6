#pragma once
// A view into the scene. Several cameras may exist at once (follow, garage, final,
// stunt, orbit); the renderer draws through the active one, and game code switches
// views by enabling cameras or raising their depth.

#include "engine/core/behaviour.h"

namespace engine {

class Scene;

class Camera final : public Behaviour {
    HR_COMPONENT(Camera)

    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    /// Distances to the near and far clipping planes, in metres.
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    /// Among enabled cameras, the highest depth is the one drawn.
    float depth = 0.0f;
    /// What the screen shows where nothing is drawn: the sky.
    Vec4 backgroundColor{0.53f, 0.72f, 0.90f, 1.0f};

    void describe(Visitor& v) override {
        v.field("fieldOfView", fieldOfView);
        v.field("nearClip", nearClip);
        v.field("farClip", farClip);
        v.field("depth", depth);
        v.field("backgroundColor", backgroundColor);
    }
};

/// The camera the scene is seen through: of the enabled cameras on shown objects, the
/// one with the highest depth, the first in scene order on a tie; nullptr without one.
Camera* activeCamera(const Scene& scene);

}  // namespace engine
