/*
 * Creates widgets by name through the component factory, the way a scene names them, and checks
 * what comes back. Registration has to run first, since the factory is asked only for names. One
 * test compares each created component's own type name with the name requested; the other passes a
 * recording visitor to describe() and looks through the field names it gathered.
 */
#include "engine/ui/ui_components.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component_types.h"
#include "engine/core/visitor.h"

namespace engine {
namespace {

TEST(UiComponentsTest, EveryWidgetTypeCanBeNamedInAScene) {
    registerUiComponents();
    // Both calls come before the loop, so every lookup below runs against the state after the
    // repeat.
    registerUiComponents();  // a second registration changes nothing
    for (const char* name : {"RectTransform", "Canvas", "Button", "Slider", "Text", "Image",
                             "Animator", "Animation"}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<Component> c = ComponentTypes::create(name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->typeName(), name);
    }
}

/// Collects the names of the top-level fields a component declares.
class FieldNames final : public Visitor {
public:
    // Kept in the order of declaration, and a name declared twice appears twice.
    std::vector<std::string> names;
    void visit(std::string_view n, bool&) override { names.emplace_back(n); }
    void visit(std::string_view n, int&) override { names.emplace_back(n); }
    void visit(std::string_view n, float&) override { names.emplace_back(n); }
    void visit(std::string_view n, std::string&) override { names.emplace_back(n); }
    void visit(std::string_view n, Vec2&) override { names.emplace_back(n); }
    void visit(std::string_view n, Vec3&) override { names.emplace_back(n); }
    void visit(std::string_view n, Vec4&) override { names.emplace_back(n); }
    void visit(std::string_view n, Quat&) override { names.emplace_back(n); }
    void visitReference(std::string_view n, ReferenceField) override { names.emplace_back(n); }
    void visitArray(std::string_view n, ArrayField&) override { names.emplace_back(n); }
    // The callback that would visit the group's members is left uncalled, so a nested field called
    // "type" is not collected; only the group's own name counts.
    void visitGroup(std::string_view n, const std::function<void(Visitor&)>&) override {
        names.emplace_back(n);
    }
};

TEST(UiComponentsTest, NoWidgetDeclaresAFieldNamedLikeTheSceneFileKeys) {
    // "type" and "enabled" belong to the scene file itself; a field by either name
    // could never be written from a scene.
    registerUiComponents();
    for (const char* name : {"RectTransform", "Canvas", "Button", "Slider", "Text", "Image",
                             "Animator", "Animation"}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<Component> c = ComponentTypes::create(name);
        // A fatal check, because describe() below would otherwise be called on a null pointer.
        ASSERT_NE(c, nullptr);
        FieldNames fields;
        c->describe(fields);
        for (const std::string& field : fields.names) {
            EXPECT_NE(field, "type");
            EXPECT_NE(field, "enabled");
        }
    }
}

}  // namespace
}  // namespace engine
