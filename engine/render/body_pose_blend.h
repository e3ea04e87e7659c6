#pragma once
// Drawing between physics steps. The world moves in fixed steps while frames come
// at the display's pace, so a body drawn where the last step left it stutters. This
// keeps each simulated body's pose after the last two steps and gives the picture a
// pose blended between them by how far the frame is into the next step; the body's
// children (wheels, lights, seats) move with it. Transforms are only read, so what
// the physics and the game see never depends on the picture.

#include <unordered_map>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class GameObject;
class Scene;
class Time;

class BodyPoseBlend {
public:
    /// Call after every physics step of `stepSeconds`: takes the poses the step left.
    void capture(const Scene& scene, float stepSeconds);
    /// How far the frame is past the last step, 0..1 of a fixed step.
    void setFraction(float fraction);
    /// The fraction for a frame: game time not yet stepped, over the fixed step.
    static float fractionOf(const Time& time);

    /// What turns `object`'s placement now into its drawn one: a blended body's move
    /// back towards its previous pose, for the body and everything below it; the
    /// identity for objects outside simulated bodies.
    glm::mat4 correction(const GameObject& object) const;

    /// Bodies followed (for tests).
    std::size_t size() const { return poses_.size(); }

private:
    struct Pose {
        ObjectId owner;
        Vec3 previousPosition{0.0f}, position{0.0f};
        Quat previousRotation{1, 0, 0, 0}, rotation{1, 0, 0, 0};
        bool seen = false;
    };
    const Pose* poseOf(const GameObject& body) const;

    std::unordered_map<const GameObject*, Pose> poses_;
    float fraction_ = 1.0f;
};

}  // namespace engine
