#pragma once
// A flat picture in the 3D world that always faces the camera (pickups, markers).
// Without art it draws as a rectangle of its colour.

#include <string>

#include "engine/core/behaviour.h"

namespace engine {

class SpriteRenderer final : public Behaviour {
    HR_COMPONENT(SpriteRenderer)

    /// The sprite's name; the renderer draws `color` where it has no such picture.
    std::string sprite;
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Width and height in metres, before the Transform's scale.
    Vec2 size{1.0f, 1.0f};

    void describe(Visitor& v) override {
        v.field("sprite", sprite);
        v.field("color", color);
        v.field("size", size);
    }
};

}  // namespace engine
