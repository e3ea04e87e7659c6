#pragma once
// Components: the parts of a GameObject. Behaviours are the components with
// hooks the frame loop calls; Transform and the UI widgets are components too.

#include <string_view>

#include "engine/core/object.h"
#include "engine/core/visitor.h"

namespace engine {

class GameObject;
class Transform;
class Runtime;

/// Gives a component class its type name, used by scene files, button bindings and logs.
#define HR_COMPONENT(Name)                               \
public:                                                  \
    static constexpr std::string_view kTypeName = #Name; \
    std::string_view typeName() const override {         \
        return kTypeName;                                \
    }

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Runtime& runtime() const;

    virtual std::string_view typeName() const = 0;
    /// Declares fields, operations and named routines; see visitor.h.
    virtual void describe(Visitor&) {}

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

}  // namespace engine
