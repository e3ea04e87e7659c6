#include "engine/render/body_pose_blend.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

/// A step that moves a body further than this is a teleport (a reset, a respawn):
/// blending across it would smear the body over the whole map for a frame.
constexpr float kTeleportSlack = 2.0f;  // m beyond what its speed explains

bool samePose(const Transform& t, Vec3 position, Quat rotation) {
    return glm::all(glm::equal(t.position(), position)) &&
           glm::all(
               glm::equal(glm::vec4(t.rotation().x, t.rotation().y, t.rotation().z, t.rotation().w),
                          glm::vec4(rotation.x, rotation.y, rotation.z, rotation.w)));
}

glm::mat4 rigid(Vec3 position, Quat rotation) {
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
}

}  // namespace

void BodyPoseBlend::capture(const Scene& scene, float stepSeconds) {
    for (auto& [object, pose] : poses_) pose.seen = false;
    for (const auto& object : scene.objects()) {
        const Rigidbody* body = object->getComponent<Rigidbody>();
        // Kinematic bodies follow their Transform, which game code sets every frame.
        if (!body || !body->enabled() || !body->simulated() || body->isKinematic()) continue;
        const Transform& t = object->transform();
        Pose& pose = poses_[object.get()];
        const bool fresh = !(pose.owner == object->id());
        const float reach = glm::length(body->velocity()) * stepSeconds + kTeleportSlack;
        if (fresh || glm::length(t.position() - pose.position) > reach) {
            pose.previousPosition = t.position();
            pose.previousRotation = t.rotation();
        } else {
            pose.previousPosition = pose.position;
            pose.previousRotation = pose.rotation;
        }
        pose.owner = object->id();
        pose.position = t.position();
        pose.rotation = t.rotation();
        pose.seen = true;
    }
    std::erase_if(poses_, [](const auto& entry) { return !entry.second.seen; });
}

void BodyPoseBlend::setFraction(float fraction) {
    fraction_ = clampf(fraction, 0.0f, 1.0f);
}

float BodyPoseBlend::fractionOf(const Time& time) {
    const double step = time.fixedDeltaTime();
    if (step <= 0.0) return 1.0f;
    // The frame clock runs ahead of the fixed-step clock by what is left in the accumulator.
    return clampf(static_cast<float>((time.time() - time.fixedTime()) / step), 0.0f, 1.0f);
}

const BodyPoseBlend::Pose* BodyPoseBlend::poseOf(const GameObject& body) const {
    auto it = poses_.find(&body);
    if (it == poses_.end() || !(it->second.owner == body.id())) return nullptr;
    return &it->second;
}

glm::mat4 BodyPoseBlend::correction(const GameObject& object) const {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const Pose* pose = poseOf(t->gameObject());
        if (!pose) continue;
        // Moved by code since the step (a reset): the new placement is what counts.
        if (!samePose(*t, pose->position, pose->rotation)) return glm::mat4(1.0f);
        const Vec3 p = glm::mix(pose->previousPosition, pose->position, fraction_);
        const Quat q = glm::slerp(pose->previousRotation, pose->rotation, fraction_);
        return rigid(p, q) * glm::inverse(rigid(pose->position, pose->rotation));
    }
    return glm::mat4(1.0f);
}

}  // namespace engine
