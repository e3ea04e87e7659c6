#pragma once
// Reads JSON values into the fields a describe() declares. Scene files, settings
// assets and the runner's `set` command all go through here, so one value
// means the same thing everywhere:
//
//   bool                 true / false
//   int (and enums)      an integral number that fits
//   float                any number
//   string               a string
//   Vec2 / Vec3 / Vec4   an array of 2 / 3 / 4 numbers
//   Quat                 an array of 3 Euler angles in degrees
//   reference            a path from the scene root ("Canvas/PausePanel"), or null / "" for
//                        none; a reference to a component type binds that component on the
//                        object at the path
//   std::vector          an array of any length; it replaces the list, whose elements
//                        start from their defaults
//   std::array           an array of exactly its length
//   group                an object with the group's own keys
//
// Fields missing from an object keep their values; a key that names no field is
// an error. Reading stops at the first error, which names the field by its
// dotted path ("Button.onClick[0].target").

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/visitor.h"

namespace engine {

class GameObject;
class Scene;

class JsonFieldReader final : public Visitor {
public:
    /// Finds the object a reference's path names, or nullptr.
    using ObjectLookup = std::function<GameObject*(std::string_view path)>;

    /// References are looked up in `scene`; without one only empty references are accepted.
    explicit JsonFieldReader(const Scene* scene = nullptr);
    /// References are looked up with `lookup` (a loader's own index of what it made).
    explicit JsonFieldReader(ObjectLookup lookup) : lookup_(std::move(lookup)) {}

    /// Reads the keys of `object` into the fields `describe` declares. `path` starts every
    /// field name in errors ("Button"); `ownKeys` are keys the caller reads itself.
    bool readObject(const nlohmann::json& object, std::string path,
                    const std::function<void(Visitor&)>& describe,
                    std::initializer_list<std::string_view> ownKeys = {});

    /// Reads `value` into the single field that `visitField` visits, whatever its name.
    /// `path` names that field in errors.
    bool readValue(const nlohmann::json& value, std::string path,
                   const std::function<void(Visitor&)>& visitField);

    /// After a failed read: the field at fault and what was wrong with it.
    const std::string& errorField() const { return errorField_; }
    const std::string& errorMessage() const { return errorMessage_; }

    void visit(std::string_view name, bool& value) override;
    void visit(std::string_view name, int& value) override;
    void visit(std::string_view name, float& value) override;
    void visit(std::string_view name, std::string& value) override;
    void visit(std::string_view name, Vec2& value) override;
    void visit(std::string_view name, Vec3& value) override;
    void visit(std::string_view name, Vec4& value) override;
    void visit(std::string_view name, Quat& value) override;
    void visitReference(std::string_view name, ReferenceField field) override;
    void visitArray(std::string_view name, ArrayField& field) override;
    void visitGroup(std::string_view name, const std::function<void(Visitor&)>& describe) override;

private:
    struct Frame {
        Frame(const nlohmann::json* value, std::string at, bool lone)
            : json(value), path(std::move(at)), single(lone) {}
        const nlohmann::json* json = nullptr;
        std::string path;
        /// A lone value (an array element, a located field) rather than an object of keys.
        bool single = false;
        bool taken = false;
        std::vector<std::string> used;
    };

    void reset();
    /// The value for field `name` in the current frame, or nullptr when the file leaves it out.
    const nlohmann::json* take(std::string_view name, std::string& path);
    /// Reads an object frame and then rejects the keys no field asked for.
    void readKeys(const nlohmann::json& object, std::string path,
                  const std::function<void(Visitor&)>& describe,
                  std::initializer_list<std::string_view> ownKeys);
    /// Reads one leaf: `convert` returns an error message, empty on success.
    template <class Convert>
    void leaf(std::string_view name, Convert&& convert);
    void fail(std::string path, std::string message);

    ObjectLookup lookup_;
    std::vector<Frame> frames_;
    bool failed_ = false;
    std::string errorField_;
    std::string errorMessage_;
};

}  // namespace engine
