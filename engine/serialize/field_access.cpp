/*
 * Reads and writes one field by name without knowing the component's type. The name is split into
 * steps, the component is looked up, and its describe() runs with a FieldLocator that follows the
 * steps. On a match the locator calls back with a function that visits just that field, which the
 * JSON writer or reader then runs. The enabled flag of a Behaviour is handled before that walk,
 * through its own getter and setter.
 */
#include "engine/serialize/field_access.h"

#include <charconv>
#include <exception>
#include <functional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/serialize/json_field_reader.h"
#include "engine/serialize/json_field_writer.h"

namespace engine {

namespace {

using nlohmann::json;
using Forward = std::function<void(Visitor&)>;

/// One step of a field name: a field name or an array index.
struct Step {
    std::string name;
    std::size_t index = 0;
    bool isIndex = false;
};

// After a successful parse `steps` has at least one entry and the first is a name, never an index;
// the locator and enabledFlag rely on this.
struct FieldName {
    std::string component;
    std::vector<Step> steps;
};

/// Splits "Button.onClick[0].method" into Button / onClick / [0] / method.
bool parseFieldName(std::string_view text, FieldName& out, std::string& error) {
    const auto bad = [&] {
        error = "'" + std::string(text) +
                "' is not a field name like Component.field or "
                "Component.list[0].field";
        return false;
    };
    const std::size_t dot = text.find('.');
    // A component and a dot are both required, so "Slider" and ".value" are refused.
    if (dot == 0 || dot == std::string_view::npos) return bad();
    out.component = std::string(text.substr(0, dot));
    std::size_t i = dot + 1;
    while (true) {
        const std::size_t start = i;
        while (i < text.size() && text[i] != '.' && text[i] != '[' && text[i] != ']') ++i;
        // An empty name is refused, as in "A..b", "A.b." or "A.[0]".
        if (i == start) return bad();
        out.steps.push_back(Step{std::string(text.substr(start, i - start))});
        // A loop, so that "grid[1][2]" gives two index steps in a row.
        while (i < text.size() && text[i] == '[') {
            const std::size_t close = text.find(']', i);
            if (close == std::string_view::npos) return bad();
            Step step;
            step.isIndex = true;
            const auto parsed =
                std::from_chars(text.data() + i + 1, text.data() + close, step.index);
            // The number must fill the brackets: "[]", "[-1]" and "[1x]" are refused, and so is an
            // index too large for size_t.
            if (parsed.ec != std::errc() || parsed.ptr != text.data() + close) return bad();
            out.steps.push_back(step);
            i = close + 1;
        }
        if (i == text.size()) return true;
        // Only a dot may follow a name or a closing bracket here, so "list[0]x" is refused.
        if (text[i] != '.') return bad();
        ++i;
    }
}

/// Walks a describe() along the steps of a field name and hands the field it names
/// to `act`, as a call that visits just that field.
class FieldLocator final : public Visitor {
public:
    FieldLocator(const FieldName& name, std::function<void(const Forward&)> act)
        : steps_(name.steps), act_(std::move(act)), where_(name.component) {}

    /// Whether the field was found; `error` says why not.
    bool found(std::string& error) const {
        if (found_) return true;
        // An empty error_ means that no visit matched the first step, so pos_ is still 0 and the
        // message names that step.
        error = error_.empty() ? where_ + " has no field '" + steps_[pos_].name + "'" : error_;
        return false;
    }

    void visit(std::string_view name, bool& value) override { leaf(name, value); }
    void visit(std::string_view name, int& value) override { leaf(name, value); }
    void visit(std::string_view name, float& value) override { leaf(name, value); }
    void visit(std::string_view name, std::string& value) override { leaf(name, value); }
    void visit(std::string_view name, Vec2& value) override { leaf(name, value); }
    void visit(std::string_view name, Vec3& value) override { leaf(name, value); }
    void visit(std::string_view name, Vec4& value) override { leaf(name, value); }
    void visit(std::string_view name, Quat& value) override { leaf(name, value); }

    void visitReference(std::string_view name, ReferenceField field) override {
        if (!match(name)) return;
        if (atEnd()) return hit([&](Visitor& v) { v.visitReference(name, field); });
        stop(where_ + " is a reference and has no field '" + steps_[pos_].name + "'");
    }

    void visitArray(std::string_view name, ArrayField& field) override {
        if (!match(name)) return;
        if (atEnd()) return hit([&](Visitor& v) { v.visitArray(name, field); });
        const Step& step = steps_[pos_];
        if (!step.isIndex) return stop(where_ + " is a list; give an index, as " + where_ + "[0]");
        const std::size_t index = step.index;
        // This check comes before the element callback is used, so an index equal to the size
        // never reaches it. A list without a callback ends here too.
        if (index >= field.size || !field.element) {
            return stop(where_ + " has " + std::to_string(field.size) + " elements, no [" +
                        std::to_string(index) + "]");
        }
        where_ += "[" + std::to_string(index) + "]";
        ++pos_;
        if (atEnd()) return hit([&](Visitor& v) { field.element(v, index); });
        // The callback may visit the element under any name, so the flag makes match accept the
        // next visit. For "Button.onClick[0].method" the element's group is taken this way, and
        // "method" is then matched by name inside it. The flag is cleared afterwards in case the
        // callback visited nothing.
        elementNext_ = true;
        field.element(*this, index);
        elementNext_ = false;
        if (!done_) stop(where_ + " has no field '" + steps_[pos_].name + "'");
    }

    void visitGroup(std::string_view name, const std::function<void(Visitor&)>& describe) override {
        if (!match(name)) return;
        if (atEnd()) return hit([&](Visitor& v) { v.visitGroup(name, describe); });
        if (steps_[pos_].isIndex) return stop(where_ + " is not a list");
        describe(*this);
        // The group was the right one but lacked the next step. Stopping here gives an error with
        // the full path so far and keeps later fields from being tried.
        if (!done_) stop(where_ + " has no field '" + steps_[pos_].name + "'");
    }

private:
    template <class T>
    void leaf(std::string_view name, T& value) {
        if (!match(name)) return;
        if (atEnd()) return hit([&](Visitor& v) { v.visit(name, value); });
        if (steps_[pos_].isIndex) return stop(where_ + " is not a list");
        stop(where_ + " has no field '" + steps_[pos_].name + "'");
    }

    /// Whether this visit is the next step; consumes it when it is.
    bool match(std::string_view name) {
        // describe() can't be interrupted, so once the search is settled the remaining visits fall
        // through here. It also keeps steps_[pos_] in range, because reaching the last step always
        // ends in a hit.
        if (done_) return false;
        if (elementNext_) {  // the array element being descended into, whatever its name
            elementNext_ = false;
            return true;
        }
        const Step& step = steps_[pos_];
        if (step.isIndex || step.name != name) return false;
        where_ += "." + step.name;
        ++pos_;
        return true;
    }
    bool atEnd() const { return pos_ == steps_.size(); }
    // `forward` refers to arguments of the visit in progress, so act_ must use it at once and not
    // keep it.
    void hit(const Forward& forward) {
        done_ = true;
        found_ = true;
        act_(forward);
    }
    void stop(std::string error) {
        done_ = true;
        error_ = std::move(error);
    }

    // Borrowed from the FieldName, which must outlive the locator.
    const std::vector<Step>& steps_;
    std::function<void(const Forward&)> act_;
    std::string where_;
    std::size_t pos_ = 0;
    bool elementNext_ = false;
    bool done_ = false;
    bool found_ = false;
    std::string error_;
};

/// The component a field name starts with, or nullptr with `error` set.
Component* componentFor(GameObject& object, std::string_view fieldName, FieldName& name,
                        std::string& error) {
    // `name` is filled in for the caller, who needs its steps for the walk.
    if (!parseFieldName(fieldName, name, error)) return nullptr;
    Component* component = object.componentByTypeName(name.component);
    if (!component) error = "'" + object.path() + "' has no " + name.component;
    return component;
}

/// The Behaviour whose enabled flag `name` stands for, if it does.
Behaviour* enabledFlag(Component& component, const FieldName& name) {
    // An "enabled" on a component that is not a Behaviour gives nullptr and is then looked up as
    // an ordinary field.
    if (name.steps.size() != 1 || name.steps[0].name != "enabled") return nullptr;
    return dynamic_cast<Behaviour*>(&component);
}

}  // namespace

std::optional<json> readField(GameObject& object, std::string_view fieldName, std::string& error) {
    try {
        FieldName name;
        Component* component = componentFor(object, fieldName, name, error);
        if (!component) return std::nullopt;
        if (Behaviour* b = enabledFlag(*component, name)) return json(b->enabled());
        // Stays null until the callback runs. A field whose value is null is returned as JSON
        // null, which differs from the nullopt of a failed lookup.
        json value;
        FieldLocator locator(
            name, [&](const Forward& field) { value = JsonFieldWriter::writeValue(field); });
        component->describe(locator);
        if (!locator.found(error)) return std::nullopt;
        return value;
    } catch (const std::exception& e) {
        error = std::string(fieldName) + ": " + e.what();
        return std::nullopt;
    }
}

bool writeField(GameObject& object, std::string_view fieldName, const json& value,
                std::string& error) {
    try {
        FieldName name;
        Component* component = componentFor(object, fieldName, name, error);
        if (!component) return false;
        if (Behaviour* b = enabledFlag(*component, name)) {
            if (!value.is_boolean()) {
                error = "field '" + std::string(fieldName) + "': expected true or false";
                return false;
            }
            b->setEnabled(value.get<bool>());
            return true;
        }
        // Kept apart from the locator's result: a field can be found and still refuse the value.
        // In that case the callback has set `error`, found() leaves it alone, and the final return
        // gives false.
        bool written = false;
        FieldLocator locator(name, [&](const Forward& field) {
            // A list is resized before its elements are checked, so keep the old value to
            // put back when the new one turns out wrong.
            const json before = JsonFieldWriter::writeValue(field);
            // The reader gets the object's scene so that a reference given as a path can be looked
            // up there.
            JsonFieldReader reader(&object.scene());
            written = reader.readValue(value, std::string(fieldName), field);
            if (written) return;
            error = "field '" + reader.errorField() + "': " + reader.errorMessage();
            // A second reader puts the old value back, after the first one's message has been
            // copied.
            JsonFieldReader(&object.scene()).readValue(before, std::string(fieldName), field);
        });
        component->describe(locator);
        if (!locator.found(error)) return false;
        // Fields are written in place, past the setters that tell a transform's watchers.
        if (auto* t = dynamic_cast<Transform*>(component); t && written) t->moved();
        return written;
    } catch (const std::exception& e) {
        error = std::string(fieldName) + ": " + e.what();
        return false;
    }
}

}  // namespace engine
