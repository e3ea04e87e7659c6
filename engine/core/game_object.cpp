/*
 * Owns an object's components and keeps the Runtime and Scene informed about them. Construction
 * registers the object and adds its Transform; attach hands each component to the Runtime, and
 * destruction withdraws them before freeing them. Activity is cached: setActive changes the
 * object's own flag, and refreshActiveInHierarchy carries the result down the tree, notifying
 * behaviours on the way.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(Runtime& runtime, Scene& scene, std::string name)
    : runtime_(runtime), scene_(&scene), name_(std::move(name)) {
    runtime_.registry().add(*this);
    // Added first so that it is the last one popped in the destructor.
    transform_ = addComponent<Transform>();
}

GameObject::~GameObject() {
    scene_->unindexRoot(*this);
    transform_->detachFromParent();
    // Children are unlinked, not destroyed; clearing parent_ keeps them from pointing at a freed
    // Transform.
    for (Transform* child : transform_->children_) child->parent_ = nullptr;
    transform_->children_.clear();
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) runtime_.forget(**it);
    // Newest first and the Transform last, so a component going away can still use
    // its object's placement.
    while (!components_.empty()) components_.pop_back();
    runtime_.registry().remove(*this);
}

void GameObject::setName(std::string name) {
    // The scene finds roots by name, so a root is listed again under its new one.
    const bool indexed = indexedAsRoot_;
    if (indexed) scene_->unindexRoot(*this);
    name_ = std::move(name);
    if (indexed) scene_->indexRoot(*this);
}

Component* GameObject::attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner must be set before adopt, since gameObject() and runtime() dereference it.
    raw->owner_ = this;
    components_.push_back(std::move(component));
    runtime_.adopt(*raw);
    return raw;
}

Component* GameObject::componentByTypeName(std::string_view typeName) const {
    for (const auto& c : components_) {
        if (c->typeName() == typeName) return c.get();
    }
    return nullptr;
}

std::string GameObject::path() const {
    std::string out = name_;
    // Walks upwards and prepends: a Wheel under Car under Root grows from "Wheel" to "Car/Wheel"
    // to "Root/Car/Wheel".
    for (const Transform* t = transform_->parent(); t; t = t->parent()) {
        out = t->gameObject().name() + "/" + out;
    }
    return out;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const Transform* parent = transform_->parent();
    // A root has no parent that could hide it, so it is treated as having an active one.
    refreshActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy() : true);
}

void GameObject::refreshActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // An unchanged result ends the walk: a child with activeSelf_ false stays inactive when its
    // parent is shown, and nothing below it is visited.
    if (now == activeInHierarchy_) return;
    // Stored before the Runtime is notified, so hooks that ask already see the new state.
    activeInHierarchy_ = now;
    for (const auto& c : components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            if (now)
                runtime_.activated(*b);
            else
                runtime_.deactivated(*b);
        }
    }
    // A hook above may have re-parented or destroyed children, so walk a copy.
    const std::vector<Transform*> children = transform_->children();
    for (Transform* child : children) child->gameObject().refreshActiveInHierarchy(now);
}

}  // namespace engine
