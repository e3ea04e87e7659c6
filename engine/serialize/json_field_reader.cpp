/*
 * Copies JSON values into the fields a callback visits, checking type and range on the way. A read
 * clears the old error, pushes a frame for the value and runs the callback; each visit asks take()
 * for its value in the top frame, converts it and passes a problem to fail(). Arrays and groups
 * push frames of their own, so frames_ mirrors the current depth in the document. The first
 * failure sets failed_, after which take() hands out nothing and later visits leave their fields
 * alone. Fields filled before the failure keep their new values.
 */
#include "engine/serialize/json_field_reader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/serialize/json_document.h"

namespace engine {

namespace {

using nlohmann::json;

std::string got(const json& j) {
    return ", got " + describeJson(j);
}

std::string readBool(const json& j, bool& out) {
    if (!j.is_boolean()) return "expected true or false" + got(j);
    out = j.get<bool>();
    return {};
}

std::string readInt(const json& j, int& out) {
    // Must come before the signed test, since is_number_integer() is true for unsigned values too.
    // Read as int64, 18446744073709551615 would turn into -1 and pass the range check.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT_MAX)) return "integer out of range" + got(j);
        out = static_cast<int>(u);
        return {};
    }
    if (j.is_number_integer()) {
        const auto i = j.get<std::int64_t>();
        if (i < INT_MIN || i > INT_MAX) return "integer out of range" + got(j);
        out = static_cast<int>(i);
        return {};
    }
    if (j.is_number_float()) {
        // Tools write 2.0 for 2; that is still a whole number.
        const double d = j.get<double>();
        // Infinity equals its own floor, so it needs the separate finite test; 2.5 fails because
        // its floor is 2.
        if (!std::isfinite(d) || std::floor(d) != d) return "expected an integer" + got(j);
        // Both limits are exact as doubles, so -2147483648.0 is accepted and 2147483648.0 is not.
        // The cast below is undefined outside that range.
        if (d < INT_MIN || d > INT_MAX) return "integer out of range" + got(j);
        out = static_cast<int>(d);
        return {};
    }
    return "expected an integer" + got(j);
}

std::string readFloat(const json& j, float& out) {
    if (!j.is_number()) return "expected a number" + got(j);
    const double d = j.get<double>();
    // Compared as a double, before narrowing: 1e39 is an error here, while a tiny value such as
    // 1e-50 passes and becomes 0.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return "number out of range" + got(j);
    out = static_cast<float>(d);
    return {};
}

std::string readString(const json& j, std::string& out) {
    if (!j.is_string()) return "expected a string" + got(j);
    out = j.get<std::string>();
    return {};
}

/// An array of exactly `n` numbers into `out`.
std::string readFloats(const json& j, float* out, std::size_t n) {
    const std::string expected = "expected an array of " + std::to_string(n) + " numbers";
    if (!j.is_array() || j.size() != n) return expected + got(j);
    // Room for four numbers, so n must not exceed 4. Parsing goes here first and reaches `out`
    // only when every number is good; a bad third number leaves the whole vector as it was.
    float parsed[4] = {};
    for (std::size_t i = 0; i < n; ++i) {
        // A wrong element type is reported against the whole array, while a number out of range is
        // described by readFloat on its own.
        if (!j[i].is_number()) return expected + got(j);
        if (std::string e = readFloat(j[i], parsed[i]); !e.empty()) return e;
    }
    std::copy(parsed, parsed + n, out);
    return {};
}

}  // namespace

JsonFieldReader::JsonFieldReader(const Scene* scene) {
    // The lambda keeps the bare pointer, so the scene must outlive this reader. Without a scene
    // lookup_ stays empty, which visitReference tests for.
    if (scene) lookup_ = [scene](std::string_view path) { return scene->findByPath(path); };
}

bool JsonFieldReader::readObject(const json& object, std::string path,
                                 const std::function<void(Visitor&)>& describe,
                                 std::initializer_list<std::string_view> ownKeys) {
    reset();
    if (!object.is_object()) {
        fail(std::move(path), "expected an object" + got(object));
        return false;
    }
    readKeys(object, std::move(path), describe, ownKeys);
    return !failed_;
}

bool JsonFieldReader::readValue(const json& value, std::string path,
                                const std::function<void(Visitor&)>& visitField) {
    reset();
    // The frame points at the caller's value without copying it. Being single, it makes take()
    // ignore the field's name.
    frames_.push_back(Frame{&value, std::move(path), true});
    visitField(*this);
    frames_.clear();
    return !failed_;
}

// Clearing the frames also drops any left behind when a callback threw during an earlier read, so
// the reader can be used again.
void JsonFieldReader::reset() {
    frames_.clear();
    failed_ = false;
    errorField_.clear();
    errorMessage_.clear();
}

void JsonFieldReader::readKeys(const json& object, std::string path,
                               const std::function<void(Visitor&)>& describe,
                               std::initializer_list<std::string_view> ownKeys) {
    frames_.push_back(Frame{&object, path, false});
    describe(*this);
    // Moved out before the pop destroys the frame. take() filled this list as the callback asked
    // for fields.
    const std::vector<std::string> used = std::move(frames_.back().used);
    frames_.pop_back();
    // After a failure the list of used names is incomplete, so it can't tell which keys are
    // unknown.
    if (failed_) return;
    for (const auto& [key, value] : object.items()) {
        const bool known = std::find(used.begin(), used.end(), key) != used.end() ||
                           std::find(ownKeys.begin(), ownKeys.end(), key) != ownKeys.end();
        if (!known) {
            fail(path.empty() ? key : path + "." + key, "unknown field");
            return;
        }
    }
}

// A missing key gives nullptr and the field keeps its value. A key that holds null is still
// returned, so the converter decides: a number field rejects it, a reference is cleared by it.
const json* JsonFieldReader::take(std::string_view name, std::string& path) {
    if (failed_ || frames_.empty()) return nullptr;
    Frame& frame = frames_.back();
    if (frame.single) {
        // A lone value goes to the first field that asks; a second visit in the same frame gets
        // nothing.
        if (frame.taken) return nullptr;
        frame.taken = true;
        path = frame.path;
        return frame.json;
    }
    const std::string key(name);
    const auto it = frame.json->find(key);
    if (it == frame.json->end()) return nullptr;
    // Recorded as soon as the key is found, so readKeys counts it as known.
    frame.used.push_back(key);
    path = frame.path.empty() ? key : frame.path + "." + key;
    return &*it;
}

void JsonFieldReader::fail(std::string path, std::string message) {
    if (failed_) return;
    failed_ = true;
    errorField_ = std::move(path);
    errorMessage_ = std::move(message);
}

// `convert` writes the field itself, and does so only when it succeeds, so an error leaves the
// field untouched.
template <class Convert>
void JsonFieldReader::leaf(std::string_view name, Convert&& convert) {
    std::string path;
    const json* value = take(name, path);
    if (!value) return;
    if (std::string error = convert(*value); !error.empty())
        fail(std::move(path), std::move(error));
}

void JsonFieldReader::visit(std::string_view name, bool& value) {
    leaf(name, [&](const json& j) { return readBool(j, value); });
}

void JsonFieldReader::visit(std::string_view name, int& value) {
    leaf(name, [&](const json& j) { return readInt(j, value); });
}

void JsonFieldReader::visit(std::string_view name, float& value) {
    leaf(name, [&](const json& j) { return readFloat(j, value); });
}

void JsonFieldReader::visit(std::string_view name, std::string& value) {
    leaf(name, [&](const json& j) { return readString(j, value); });
}

void JsonFieldReader::visit(std::string_view name, Vec2& value) {
    // Writes through the address of x, so the members must lie next to each other in order. The
    // other vector overloads rely on the same layout.
    leaf(name, [&](const json& j) { return readFloats(j, &value.x, 2); });
}

void JsonFieldReader::visit(std::string_view name, Vec3& value) {
    leaf(name, [&](const json& j) { return readFloats(j, &value.x, 3); });
}

void JsonFieldReader::visit(std::string_view name, Vec4& value) {
    leaf(name, [&](const json& j) { return readFloats(j, &value.x, 4); });
}

void JsonFieldReader::visit(std::string_view name, Quat& value) {
    leaf(name, [&](const json& j) {
        Vec3 degrees(0.0f);
        std::string error = readFloats(j, &degrees.x, 3);
        if (error.empty()) value = quatFromEuler(degrees);
        return error;
    });
}

void JsonFieldReader::visitReference(std::string_view name, ReferenceField field) {
    leaf(name, [&](const json& j) -> std::string {
        if (!field.id) return "this reference cannot be set";
        // Tested before lookup_, so a reader with no lookup still accepts null and "".
        if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
            *field.id = ObjectId{};
            return {};
        }
        if (!j.is_string()) return "expected an object path or null" + got(j);
        const std::string& path = j.get_ref<const std::string&>();
        if (!lookup_) return "references to objects cannot be set here";
        GameObject* target = lookup_(path);
        if (!target) return "no object at path '" + path + "'";
        // Narrows the object to what the field can hold, such as one of its components; without
        // `pick` the object itself is the target. Only the target's id is stored.
        Object* picked = field.pick ? field.pick(*target) : target;
        if (!picked) return "'" + path + "' has no " + std::string(field.typeName);
        *field.id = picked->id();
        return {};
    });
}

void JsonFieldReader::visitArray(std::string_view name, ArrayField& field) {
    std::string path;
    const json* value = take(name, path);
    if (!value) return;
    if (!value->is_array()) {
        fail(std::move(path), "expected an array" + got(*value));
        return;
    }
    if (field.resizable) {
        // The list is replaced, not patched: its elements start from their defaults.
        if (field.resize) {
            field.resize(0);
            field.resize(value->size());
        }
        // The loop below runs to this size, so it has to match the JSON array and not the old
        // list.
        field.size = value->size();
    } else if (value->size() != field.size) {
        fail(std::move(path),
             "expected an array of " + std::to_string(field.size) + " elements" + got(*value));
        return;
    }
    if (!field.element) return;
    for (std::size_t i = 0; i < field.size && !failed_; ++i) {
        // For `onClick` in "Button" the first element gets the path "Button.onClick[0]". If it is
        // a group, visitGroup takes that path unchanged and its `target` field becomes
        // "Button.onClick[0].target".
        frames_.push_back(Frame{&(*value)[i], path + "[" + std::to_string(i) + "]", true});
        field.element(*this, i);
        frames_.pop_back();
    }
}

void JsonFieldReader::visitGroup(std::string_view name,
                                 const std::function<void(Visitor&)>& describe) {
    std::string path;
    const json* value = take(name, path);
    if (!value) return;
    if (!value->is_object()) {
        fail(std::move(path), "expected an object" + got(*value));
        return;
    }
    // A group has no keys of the caller's own, so each key in it must match a visited field.
    readKeys(*value, std::move(path), describe, {});
}

}  // namespace engine
