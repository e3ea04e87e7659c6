#include "engine/ui/ui_components.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/component_types.h"

namespace engine {
namespace {

TEST(UiComponentsTest, EveryWidgetTypeCanBeNamedInAScene) {
    registerUiComponents();
    registerUiComponents();  // a second registration changes nothing
    for (const char* name : {"RectTransform", "Canvas", "Button", "Slider", "Text", "Image",
                             "Animator", "Animation"}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<Component> c = ComponentTypes::create(name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->typeName(), name);
    }
}

}  // namespace
}  // namespace engine
