/*
 * Computes world placement on demand by recursing through parent_, and converts world-space writes
 * back into local values, so no world value is stored that could go stale. Changes end in moved(),
 * which reaches watchers by following the watchedBelow_ counts down the tree. Re-parenting has to
 * keep the child lists, those counts, the scene's root index and the active state in step, which
 * is why setParent runs in a fixed order.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

namespace {

// A zero scale flattens its axis and cannot be undone, so that component becomes 0 instead of
// infinity or NaN.
Vec3 safeDivide(Vec3 v, Vec3 s) {
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return Vec3(div(v.x, s.x), div(v.y, s.y), div(v.z, s.z));
}

}  // namespace

Vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
    moved();
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quat world) {
    const Quat q = glm::normalize(world);
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
    moved();
}

Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    // Scale, then rotate, then offset: under an unrotated transform at (10,0,0) with scale 2,
    // local (1,0,0) becomes (12,0,0). The inverse undoes these in reverse order: (12 - 10) / 2 =
    // 1.
    return position() + rotation() * (lossyScale() * local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    return safeDivide(glm::inverse(rotation()) * (world - position()), lossyScale());
}

void Transform::translate(Vec3 delta, Space space) {
    // Self turns the delta but does not scale it, so the distance moved is in world units either
    // way.
    setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
    const Quat q = quatFromEuler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    const Vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation is left alone.
    if (glm::length(dir) < 1e-9f) return;
    setRotation(lookRotation(dir, worldUp));
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    const Quat q = angleAxis(degrees, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

bool Transform::isChildOf(const Transform& other) const {
    // Starts at this transform, so it counts as its own child; setParent relies on that to refuse
    // an object as its own parent.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->isChildOf(*this)) {
        Log::error("cannot put '" + gameObject().path() + "' under its own descendant");
        return;
    }
    // Read before detaching, since all three depend on the old parent.
    const Vec3 pos = position();
    const Quat rot = rotation();
    const Vec3 scale = lossyScale();
    detachFromParent();
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        // The whole subtree's count moves along: with 2 watched transforms in it, the old
        // ancestors lose 2 and the new ones gain 2.
        if (watchedBelow_ != 0) parent_->countWatched(watchedBelow_);
    }
    // Reads the parent link, so it must come after parent_ is set.
    gameObject().scene().syncRoot(gameObject());
    // Watchers may be told up to four times in one re-parent, at first with the world placement
    // not yet restored.
    moved();
    if (worldPositionStays) {
        setPosition(pos);
        setRotation(rot);
        localScale_ = parent_ ? safeDivide(scale, parent_->lossyScale()) : scale;
        moved();
    }
    // A root has no parent to inherit from and counts as being under an active one.
    gameObject().refreshActiveInHierarchy(parent_ ? parent_->gameObject().activeInHierarchy()
                                                  : true);
}

void Transform::detachFromParent() {
    if (!parent_) return;
    // Must run while parent_ is still set. The cast comes before the minus because negating the
    // unsigned count would wrap.
    if (watchedBelow_ != 0) parent_->countWatched(-static_cast<std::int64_t>(watchedBelow_));
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

// An empty path returns this transform, and a trailing slash is ignored. The first child with a
// matching name is final: if just the second of two "A" children holds "B", "A/B" finds nothing.
Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* c : current->children_) {
            if (c->gameObject().name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

void Transform::setWatcher(TransformWatcher* watcher) {
    if (watcher == watcher_) return;
    // Swapping one watcher for another gives 0, so the ancestors' counts change just when watching
    // starts or stops.
    const std::int64_t delta = (watcher ? 1 : 0) - (watcher_ ? 1 : 0);
    watcher_ = watcher;
    if (delta != 0) countWatched(delta);
}

void Transform::countWatched(std::int64_t delta) {
    for (Transform* t = this; t; t = t->parent_)
        t->watchedBelow_ = static_cast<std::uint32_t>(t->watchedBelow_ + delta);
}

void Transform::tellWatchers() {
    // Only branches with a watcher in them are walked.
    if (watcher_) watcher_->transformMoved(*this);
    for (Transform* child : children_) {
        if (child->watchedBelow_ != 0) child->tellWatchers();
    }
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

}  // namespace engine
