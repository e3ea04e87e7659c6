#pragma once
// Placement of an object: local position, rotation and scale under its parent.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class Space { Self, World };

class Transform;

/// Told when the world placement of a watched transform may have changed: it, or
/// an object above it, moved or changed parent. Lets a mirror of the placement (a
/// static collider's) stay untouched, at no cost, for as long as nothing moves.
class TransformWatcher {
public:
    virtual void transformMoved(Transform& transform) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform final : public Component {
    HR_COMPONENT(Transform)

    /// Local placement; rotations are Euler angles in degrees in files.
    void describe(Visitor& v) override {
        v.field("localPosition", localPosition_);
        v.field("localRotation", localRotation_);
        v.field("localScale", localScale_);
    }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        moved();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        moved();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        moved();
    }
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(Vec3 degrees) {
        localRotation_ = quatFromEuler(degrees);
        moved();
    }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(quatFromEuler(degrees)); }
    /// Product of the scales up the hierarchy (exact without rotated non-uniform scale).
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

    void translate(Vec3 delta, Space space = Space::Self);
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    /// Turns forward towards `target` (world point), keeping up close to `worldUp`.
    void lookAt(Vec3 target, Vec3 worldUp = Vec3(0, 1, 0));
    /// Rotates position and rotation about the line through `point` along `axis`.
    void rotateAround(Vec3 point, Vec3 axis, float degrees);

    Transform* parent() const { return parent_; }
    /// Re-parents; with `worldPositionStays` the world placement is kept.
    void setParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    /// A descendant by path of names joined by "/" ("Panel/Button").
    Transform* find(std::string_view path) const;
    Transform& root();
    bool isChildOf(const Transform& other) const;

    /// The one watcher told when this transform's world placement may change; nullptr
    /// for none. Transforms with no watcher below them pay one test per change.
    void setWatcher(TransformWatcher* watcher);
    /// For code that wrote the placement fields by name rather than through a setter.
    void moved() {
        if (watchedBelow_ != 0) tellWatchers();
    }

private:
    friend class GameObject;
    friend class Runtime;
    void detachFromParent();
    void tellWatchers();
    /// Adds `delta` to the watched count of this transform and every one above it.
    void countWatched(std::int64_t delta);

    Vec3 localPosition_{0.0f};
    Quat localRotation_ = identityQuat();
    Vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    TransformWatcher* watcher_ = nullptr;
    std::uint32_t watchedBelow_ = 0;  ///< watched transforms in this subtree, itself included
};

}  // namespace engine
