#pragma once
// Which mesh an object's MeshRenderer draws, and how: a built-in mesh by name, with
// the renderer's material (a colour, a main texture from the SpriteLibrary, a shader).
//
// Built-in meshes:
//   "Quad"  a 1 x 1 square in the object's XY plane, centred on its origin, facing -Z;
//           a texture covers it whole, upright.

#include <string>

#include "engine/core/behaviour.h"

namespace engine {

inline constexpr const char* kQuadMesh = "Quad";
/// The shader of flat, unlit pictures.
inline constexpr const char* kSpriteShader = "Sprites/Default";

class MeshFilter final : public Component {
    HR_COMPONENT(MeshFilter)

    /// The built-in mesh's name; empty or unknown draws nothing.
    std::string mesh;

    void describe(Visitor& v) override { v.field("mesh", mesh); }
};

struct Material {
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    /// The texture's name in the SpriteLibrary; empty (or not found) draws `color` alone.
    std::string mainTexture;
    /// "Sprites/..." and "Unlit/..." shaders ignore the scene's lights.
    std::string shader = "Standard";

    void describe(Visitor& v) {
        v.field("color", color);
        v.field("mainTexture", mainTexture);
        v.field("shader", shader);
    }
};

class MeshRenderer final : public Behaviour {
    HR_COMPONENT(MeshRenderer)

    Material material;

    void describe(Visitor& v) override { v.field("material", material); }
};

}  // namespace engine
