/*
 * Builds a scene's objects and components from JSON text in two passes. While the text is parsed,
 * createObject makes each object, sets its transform and attaches its components, setting their
 * fields aside in pending_. Once the parse has succeeded, readFields fills the components, finding
 * referenced objects through byPath_ or the scene. The first error is logged under the file's
 * label and ends the load with false; objects made by then are not removed here. current_ follows
 * the work so that a caught exception can be tied to an object or component.
 */
#include "engine/serialize/scene_loader.h"

#include <cctype>

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_types.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/string_hash.h"
#include "engine/serialize/json_document.h"
#include "engine/serialize/json_field_reader.h"

namespace engine {

namespace {

using nlohmann::json;

// Keys outside this list are refused, so a new one must be added here as well as read in
// createObject.
constexpr std::array<std::string_view, 6> kObjectKeys = {"name",   "parent",    "tag",
                                                         "active", "transform", "components"};

/// The shortest entry a scene file holds in practice ({"name":"A","transform":{...}}),
/// so the path table is sized once from the text's length instead of growing.
constexpr std::size_t kTextBytesPerObjectAtLeast = 48;

/// A component created in the first pass, waiting for its fields (kept here, as
/// the entry they came from is gone by then).
struct PendingFields {
    // Not owned: the component belongs to the object it was attached to.
    Component* component;
    // The whole component entry, with "type" and "enabled" still in it.
    json fields;
    std::string type;
    std::string objectPath;
};

// Serves a single load. It holds references and a view of the label, so the runtime, the scene and
// the label's text must outlive it.
class SceneBuilder {
public:
    SceneBuilder(Runtime& runtime, Scene& scene, std::string_view label)
        : runtime_(runtime), scene_(scene), label_(label) {}

    bool build(std::string_view text) {
        // Objects are made as the parser finishes each entry, so the document never
        // exists whole; components read their fields once every object exists, since
        // a reference may name an object listed later.
        const JsonArrayStream objects{"objects", [this](json& entry, std::size_t index) {
                                          return createObject(entry, index);
                                      }};
        // A guess at the object count: 4800 bytes of text reserve room for 100 paths. A wrong
        // guess costs only memory or a rehash.
        byPath_.reserve(text.size() / kTextBytesPerObjectAtLeast);
        std::string error;
        const std::optional<json> document = parseJsonText(text, error, objects);
        if (!document) return error.empty() ? false : fail(error);  // empty: logged already
        if (!document->is_object())
            return fail("expected an object, got " + describeJson(*document));
        // The streamed array is still here as an empty one, so its key has to be let through.
        // Other root fields are noticed only now, after the objects were made.
        for (const auto& [key, value] : document->items()) {
            if (key != "objects") return fail("field '" + key + "': unknown field");
        }
        const auto found = document->find("objects");
        if (found == document->end()) return fail("field 'objects': missing");
        // A value that is not an array was kept by the parser instead of streamed, so it can be
        // described here.
        if (!found->is_array()) return fail("field 'objects': expected an array" + got(*found));
        // Runs in file order. All objects and components exist by now, but components further down
        // the list still have their defaults.
        for (const PendingFields& p : pending_) {
            if (!readFields(p)) return false;
        }
        return true;
    }

    /// What was being read, for a failure that comes as an exception from a component.
    const std::string& current() const { return current_; }

private:
    static std::string got(const json& j) { return ", got " + describeJson(j); }

    // Gives false so that a caller can log and leave in one return statement.
    bool fail(std::string_view message) {
        Log::error(std::string(label_) + ": " + std::string(message));
        return false;
    }
    bool failAt(const std::string& object, const std::string& field, const std::string& message) {
        return fail(object + ", field '" + field + "': " + message);
    }

    bool createObject(json& entry, std::size_t index) {
        // Until the name and parent are known, the index is the only way to point at the entry.
        std::string where = "objects[" + std::to_string(index) + "]";
        if (!entry.is_object()) return fail(where + ": expected an object" + got(entry));

        const auto name = entry.find("name");
        if (name == entry.end()) return failAt(where, "name", "missing");
        // The type test comes first because get_ref throws on a value of another type. A '/' would
        // make the name look like two steps of a path.
        if (!name->is_string() || name->get_ref<const std::string&>().empty() ||
            name->get_ref<const std::string&>().find('/') != std::string::npos) {
            return failAt(where, "name", "expected a non-empty name without '/'" + got(*name));
        }
        const std::string& objectName = name->get_ref<const std::string&>();

        Transform* parent = nullptr;
        std::string path = objectName;
        if (const auto p = entry.find("parent"); p != entry.end()) {
            if (!p->is_string())
                return failAt("object '" + objectName + "'", "parent", "expected a path" + got(*p));
            const std::string& parentPath = p->get_ref<const std::string&>();
            // With parent "Canvas" and name "PausePanel" the path is "Canvas/PausePanel", the form
            // that children and references use to find this object.
            path = parentPath + "/" + objectName;
            // Looks only at objects that exist already, so a parent has to be listed before its
            // children.
            GameObject* parentObject = find(parentPath);
            if (!parentObject) {
                return failAt("object '" + path + "'", "parent",
                              "no object at path '" + parentPath + "' listed before it");
            }
            parent = &parentObject->transform();
        }
        where = "object '" + path + "'";
        current_ = where;

        // Checked before the object is created, so an entry with a misspelt key makes nothing.
        for (const auto& [key, value] : entry.items()) {
            if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end()) {
                return failAt(where, key, "unknown field");
            }
        }
        std::string tag(kUntagged);
        bool active = true;
        if (const auto t = entry.find("tag"); t != entry.end()) {
            if (!t->is_string()) return failAt(where, "tag", "expected a string" + got(*t));
            tag = t->get<std::string>();
        }
        if (const auto a = entry.find("active"); a != entry.end()) {
            if (!a->is_boolean())
                return failAt(where, "active", "expected true or false" + got(*a));
            active = a->get<bool>();
        }

        GameObject& object = runtime_.createObject(objectName, parent, &scene_);
        byPath_.try_emplace(path, &object);  // the first of equal paths, as findByPath
        object.setTag(std::move(tag));
        if (const auto t = entry.find("transform"); t != entry.end()) {
            // Can be read at once, unlike component fields, because a transform holds no
            // references to other objects.
            if (!readTransform(*t, object.transform(), where)) return false;
        }
        if (const auto c = entry.find("components"); c != entry.end()) {
            if (!c->is_array()) return failAt(where, "components", "expected an array" + got(*c));
            for (std::size_t i = 0; i < c->size(); ++i) {
                if (!createComponent((*c)[i], object, where, i)) return false;
            }
        }
        // New behaviours get no hooks before the next frame, so hiding now calls none.
        if (!active) object.setActive(false);
        return true;
    }

    /// An object by path: one look-up in the paths made so far, so loading stays
    /// linear in objects; anything else (objects the scene held before) the scene
    /// answers.
    GameObject* find(std::string_view path) const {
        // Paths from this load win over equal ones the scene held before.
        if (const auto it = byPath_.find(path); it != byPath_.end()) return it->second;
        return scene_.findByPath(path);
    }

    bool readTransform(const json& value, Transform& transform, const std::string& where) {
        // Starts from the current values, so a key that is left out changes nothing. The setters
        // run only after the whole read succeeds, so a bad scale doesn't leave a new position
        // behind.
        Vec3 position = transform.localPosition();
        Quat rotation = transform.localRotation();
        Vec3 scale = transform.localScale();
        JsonFieldReader reader;
        const bool ok = reader.readObject(value, "transform", [&](Visitor& v) {
            v.field("position", position);
            v.field("rotation", rotation);
            v.field("scale", scale);
        });
        // The reader's path starts with "transform", so a bad scale is reported as field
        // 'transform.scale'.
        if (!ok) return failAt(where, reader.errorField(), reader.errorMessage());
        transform.setLocalPosition(position);
        transform.setLocalRotation(rotation);
        transform.setLocalScale(scale);
        return true;
    }

    bool createComponent(json& entry, GameObject& object, const std::string& where,
                         std::size_t index) {
        const std::string field = "components[" + std::to_string(index) + "]";
        if (!entry.is_object()) return failAt(where, field, "expected an object" + got(entry));
        const auto type = entry.find("type");
        if (type == entry.end()) return failAt(where, field + ".type", "missing");
        if (!type->is_string())
            return failAt(where, field + ".type", "expected a type name" + got(*type));
        // A copy, because the entry that holds this string is moved into pending_ below.
        std::string typeName = type->get_ref<const std::string&>();
        // Set before the component is created, so an exception from its constructor is logged with
        // its type.
        current_ = where + ", component '" + typeName + "'";
        std::unique_ptr<Component> component = ComponentTypes::create(typeName);
        if (!component)
            return failAt(where, field + ".type", "unknown component type '" + typeName + "'");
        Component* attached = object.attach(std::move(component));
        // Takes the fields out of the parser's element, which is left moved-from; createObject
        // doesn't look at it again.
        pending_.push_back(PendingFields{attached, std::move(entry), std::move(typeName), where});
        return true;
    }

    bool readFields(const PendingFields& p) {
        current_ = p.objectPath + ", component '" + p.type + "'";
        // Only behaviours can be switched off. For other components "enabled" is an unknown field
        // unless their describe() declares it.
        auto* behaviour = dynamic_cast<Behaviour*>(p.component);
        // References use the same look-up as parents, but now every object in the file can be
        // found, whatever its place in the list.
        JsonFieldReader reader([this](std::string_view path) { return find(path); });
        const auto describe = [&p](Visitor& v) { p.component->describe(v); };
        // "type" and "enabled" are read by this class and not by describe(), so the reader must be
        // told to accept them.
        const bool ok = behaviour
                            ? reader.readObject(p.fields, p.type, describe, {"type", "enabled"})
                            : reader.readObject(p.fields, p.type, describe, {"type"});
        if (!ok) return failAt(p.objectPath, reader.errorField(), reader.errorMessage());
        if (const auto e = p.fields.find("enabled"); behaviour && e != p.fields.end()) {
            if (!e->is_boolean())
                return failAt(p.objectPath, p.type + ".enabled",
                              "expected true or false" + got(*e));
            // Applied after the fields, so the behaviour already has its loaded values when it is
            // switched. Without the key its state stays as it was.
            behaviour->setEnabled(e->get<bool>());
        }
        return true;
    }

    Runtime& runtime_;
    Scene& scene_;
    std::string_view label_;
    std::vector<PendingFields> pending_;
    // The hash and std::equal_to<> let find() take a string_view without building a string for
    // each look-up.
    std::unordered_map<std::string, GameObject*, StringHash, std::equal_to<>> byPath_;
    // Stands in the log line if an exception comes before the first object has been named.
    std::string current_ = "the document";
};

}  // namespace

bool SceneLoader::operator()(Runtime& runtime, Scene& scene) const {
    return loadFile(runtime, scene, scenePath(scene.name()));
}

std::filesystem::path SceneLoader::scenePath(std::string_view sceneName) const {
    const std::filesystem::path exact =
        contentDir_ / "scenes" / (std::string(sceneName) + ".scene.json");
    // The exact spelling wins when both files exist.
    if (std::filesystem::exists(exact)) return exact;
    // Scene names keep the game's own spelling ("GamePlay"); files are named in lower case.
    std::string lower(sceneName);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes outside ASCII.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::filesystem::path folded = contentDir_ / "scenes" / (lower + ".scene.json");
    // "GamePlay" falls back to "gameplay.scene.json". If neither file exists the exact path is
    // returned, so the open error shows the name as the game spells it.
    return std::filesystem::exists(folded) ? folded : exact;
}

bool SceneLoader::loadText(Runtime& runtime, Scene& scene, std::string_view jsonText,
                           std::string_view fileLabel) {
    // Whatever a file holds, and whatever a component's describe() does with it, the
    // load ends with one line and false rather than an exception.
    SceneBuilder builder(runtime, scene, fileLabel);
    // The builder is declared outside the try block so that the handlers can still ask it what was
    // being read.
    try {
        return builder.build(jsonText);
    } catch (const std::exception& e) {
        Log::error(std::string(fileLabel) + ": " + builder.current() + ": " + e.what());
    } catch (...) {
        Log::error(std::string(fileLabel) + ": " + builder.current() + ": unknown failure");
    }
    return false;
}

bool SceneLoader::loadFile(Runtime& runtime, Scene& scene, const std::filesystem::path& file) {
    // Kept in a local because the builder only views it; it lives until loadText returns.
    const std::string label = file.string();
    std::string error;
    const std::optional<std::string> text = readTextFile(file, error);
    if (!text) {
        Log::error(label + ": " + error);
        return false;
    }
    return loadText(runtime, scene, *text, label);
}

}  // namespace engine
