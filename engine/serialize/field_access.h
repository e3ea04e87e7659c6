#pragma once
// Reading and writing one field of a live object by name, for the runner's
// `set PATH Component.field VALUE` and `expect field PATH Component.field == VALUE`.
//
// A field is named "Component.field", reaching into groups and arrays as needed:
// "Slider.value", "Transform.localPosition", "Button.onClick[0].method". On a
// Behaviour, "Type.enabled" is its enabled flag. Values have the shapes of scene
// files (json_field_reader.h); a reference reads as its object's path or null and is
// written as a path in the object's own scene.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;

/// The field's value, or nullopt with `error` set when the object has no such field.
std::optional<nlohmann::json> readField(GameObject& object, std::string_view field,
                                        std::string& error);

/// Sets the field; on a wrong name or value it returns false with `error` set and
/// leaves the field as it was.
bool writeField(GameObject& object, std::string_view field, const nlohmann::json& value,
                std::string& error);

}  // namespace engine
