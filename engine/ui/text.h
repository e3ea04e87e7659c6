#pragma once
// A line or block of text; the renderer lays it out and draws it.

#include <string>

#include "engine/core/behaviour.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

class Text final : public Behaviour {
    HR_COMPONENT(Text)

    std::string text;
    /// In canvas units.
    int fontSize = 14;
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Horizontal placement within the RectTransform; files give 0, 1 or 2.
    TextAlignment alignment = TextAlignment::Left;

    void describe(Visitor& v) override {
        v.field("text", text);
        v.field("fontSize", fontSize);
        v.field("color", color);
        v.field("alignment", alignment);
    }
};

}  // namespace engine
