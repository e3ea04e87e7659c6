#pragma once
// A scene object: name, tag, active state, a Transform and its components.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Runtime;
class Scene;

inline constexpr std::string_view kUntagged = "Untagged";

class GameObject final : public Object {
public:
    GameObject(Runtime& runtime, Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Shows or hides the object and its children. Hiding calls onDisable and ends the
    /// routines of every behaviour that stops being active; showing calls awake (once)
    /// and onEnable.
    void setActive(bool active);

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    Runtime& runtime() const { return runtime_; }
    Scene& scene() const { return *scene_; }
    /// Names from the root joined by "/".
    std::string path() const;
    Ref<GameObject> ref() { return Ref<GameObject>(this); }

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* attach(std::unique_ptr<Component> component);

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// This object's or the nearest descendant's component of type T.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    Component* componentByTypeName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool destroyRequested() const { return destroyRequested_; }

private:
    friend class Runtime;
    friend class Transform;
    friend class Scene;
    /// Recomputes activeInHierarchy for this subtree after a change above it.
    void refreshActiveInHierarchy(bool parentActive);

    Runtime& runtime_;
    Scene* scene_;
    std::string name_;
    std::string tag_{kUntagged};
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool indexedAsRoot_ = false;        ///< listed in its scene's roots by name
    std::uint64_t creationSerial_ = 0;  ///< creation order within its scene
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy_) {
        if (T* t = getComponent<T>()) return t;
    }
    for (Transform* child : transform_->children()) {
        if (T* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::string_view referenceTypeName() {
    if constexpr (std::is_same_v<T, GameObject>)
        return "GameObject";
    else
        return T::kTypeName;
}

template <class T>
Object* pickReference(GameObject& target) {
    if constexpr (std::is_same_v<T, GameObject>)
        return &target;
    else
        return target.getComponent<T>();
}

}  // namespace engine
