#pragma once
// Writes the fields a describe() declares as JSON, in the same shapes the
// reader takes (see json_field_reader.h): floats as their shortest decimal,
// rotations as Euler degrees, references as their object's path or null.
// The runner's `expect field` and debug inspection read fields through this.

#include <functional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/visitor.h"

namespace engine {

class JsonFieldWriter final : public Visitor {
public:
    /// Every field `describe` declares, as one object.
    static nlohmann::json writeObject(const std::function<void(Visitor&)>& describe);
    /// The single field that `visitField` visits, as a value.
    static nlohmann::json writeValue(const std::function<void(Visitor&)>& visitField);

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
        nlohmann::json* json = nullptr;
        bool single = false;
    };
    void put(std::string_view name, nlohmann::json value);

    std::vector<Frame> frames_;
};

}  // namespace engine
