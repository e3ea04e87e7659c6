/*
 * Builds JSON from the fields a callback visits. The static entry points make a temporary writer
 * whose first frame points at the result; each visit converts its field and hands it to put(),
 * which stores it in the top frame. Arrays and groups fill a local value under a frame of their
 * own, pop that frame, then put the finished value into the enclosing one.
 */
#include "engine/serialize/json_field_writer.h"

#include <charconv>

#include "engine/core/game_object.h"

namespace engine {

namespace {

using nlohmann::json;

/// The double that prints as the float's shortest decimal, so 0.1f reads back as 0.1.
double shortest(float f) {
    // Widening 0.1f directly would print as 0.10000000149011612. Going through the shortest text
    // gives the double nearest to 0.1 instead.
    char text[32];
    const auto printed = std::to_chars(text, text + sizeof text, f);
    double d = f;
    // If printing fails, the plainly widened value is kept.
    if (printed.ec == std::errc()) std::from_chars(text, printed.ptr, d);
    return d;
}

json floats(const float* v, std::size_t n) {
    json out = json::array();
    for (std::size_t i = 0; i < n; ++i) out.push_back(shortest(v[i]));
    return out;
}

}  // namespace

json JsonFieldWriter::writeObject(const std::function<void(Visitor&)>& describe) {
    json out = json::object();
    JsonFieldWriter writer;
    writer.frames_.push_back(Frame{&out, false});
    describe(writer);
    return out;
}

json JsonFieldWriter::writeValue(const std::function<void(Visitor&)>& visitField) {
    json out;
    JsonFieldWriter writer;
    writer.frames_.push_back(Frame{&out, true});
    visitField(writer);
    return out;
}

// A later value replaces an earlier one: under the same name in an object frame, under any name in
// a single frame.
void JsonFieldWriter::put(std::string_view name, json value) {
    if (frames_.empty()) return;
    const Frame& frame = frames_.back();
    if (frame.single)
        *frame.json = std::move(value);
    else
        (*frame.json)[std::string(name)] = std::move(value);
}

void JsonFieldWriter::visit(std::string_view name, bool& value) {
    put(name, value);
}
void JsonFieldWriter::visit(std::string_view name, int& value) {
    put(name, value);
}
void JsonFieldWriter::visit(std::string_view name, float& value) {
    put(name, shortest(value));
}
void JsonFieldWriter::visit(std::string_view name, std::string& value) {
    put(name, value);
}
void JsonFieldWriter::visit(std::string_view name, Vec2& value) {
    put(name, floats(&value.x, 2));
}
void JsonFieldWriter::visit(std::string_view name, Vec3& value) {
    put(name, floats(&value.x, 3));
}
void JsonFieldWriter::visit(std::string_view name, Vec4& value) {
    put(name, floats(&value.x, 4));
}

void JsonFieldWriter::visit(std::string_view name, Quat& value) {
    // One rotation can have several sets of Euler angles, so these need not be the numbers it was
    // set from.
    const Vec3 degrees = eulerFromQuat(value);
    put(name, floats(&degrees.x, 3));
}

void JsonFieldWriter::visitReference(std::string_view name, ReferenceField field) {
    // A component is written as its object's path, without its type; the reading side finds the
    // component again through the field's `pick`. A field without an id, or an id that resolves to
    // nothing, gives null.
    Object* target = field.id ? field.id->resolve() : nullptr;
    if (auto* object = dynamic_cast<GameObject*>(target))
        put(name, object->path());
    else if (auto* component = dynamic_cast<Component*>(target))
        put(name, component->gameObject().path());
    else
        put(name, nullptr);
}

void JsonFieldWriter::visitArray(std::string_view name, ArrayField& field) {
    json out = json::array();
    if (field.element) {
        for (std::size_t i = 0; i < field.size; ++i) {
            // Starts as null and stays so if the callback visits nothing, which keeps the later
            // elements at their own index.
            json element;
            frames_.push_back(Frame{&element, true});
            field.element(*this, i);
            frames_.pop_back();
            out.push_back(std::move(element));
        }
    }
    put(name, std::move(out));
}

void JsonFieldWriter::visitGroup(std::string_view name,
                                 const std::function<void(Visitor&)>& describe) {
    json out = json::object();
    frames_.push_back(Frame{&out, false});
    describe(*this);
    // Popped before put(), or the group would be stored inside itself.
    frames_.pop_back();
    put(name, std::move(out));
}

}  // namespace engine
