#pragma once
// How a scene is lit: one directional light (the sun) and the scene-wide ambient
// light and fog. Plain colours are enough for the game's flat-shaded look.

#include "engine/core/behaviour.h"

namespace engine {

class Scene;

/// Light from far away along the object's forward (+Z) direction.
class DirectionalLight final : public Behaviour {
    HR_COMPONENT(DirectionalLight)

    Vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;

    void describe(Visitor& v) override {
        v.field("color", color);
        v.field("intensity", intensity);
    }
};

/// Ambient light and distance fog for the whole scene; one per scene is read.
class SceneLighting final : public Component {
    HR_COMPONENT(SceneLighting)

    Vec4 ambientColor{0.38f, 0.40f, 0.45f, 1.0f};
    bool fog = false;
    Vec4 fogColor{0.70f, 0.78f, 0.86f, 1.0f};
    /// Linear fog: nothing at fogStart metres from the camera, all fog at fogEnd.
    float fogStart = 60.0f;
    float fogEnd = 400.0f;

    void describe(Visitor& v) override {
        v.field("ambientColor", ambientColor);
        v.field("fog", fog);
        v.field("fogColor", fogColor);
        v.field("fogStart", fogStart);
        v.field("fogEnd", fogEnd);
    }
};

/// The first enabled directional light on a shown object, or nullptr.
DirectionalLight* mainLight(const Scene& scene);
/// The first SceneLighting on a shown object, or nullptr (the renderer's defaults apply).
SceneLighting* sceneLighting(const Scene& scene);

}  // namespace engine
