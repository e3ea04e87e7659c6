#pragma once
// Calling a component's declared operations by name, as UI controls do:
// "PlayUI.OnPause" calls OnPause of the PlayUI on the target object.

#include <string>
#include <string_view>

#include "engine/core/visitor.h"

namespace engine {

class Component;
class GameObject;

/// Finds the operation `name` that `component` declares in describe().
bool findOperation(Component& component, std::string_view name, Operation& out);

/// Calls "Type.Method" on `target` with `argument`. Returns false, with `error` set,
/// when the object has no such component or operation; an exception thrown by the
/// operation is caught and reported the same way.
bool invokeOperation(GameObject& target, std::string_view binding, const Value& argument,
                     std::string& error);

}  // namespace engine
