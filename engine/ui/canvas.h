#pragma once
// The root of a UI hierarchy, and the order in which the UI is drawn.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Scene;

/// The size of the canvas the UI is laid out on, in canvas units.
inline constexpr float kReferenceCanvasWidth = 1280.0f;
inline constexpr float kReferenceCanvasHeight = 720.0f;

/// The canvas a screen of `screen` points shows, in units of a canvas designed at
/// `reference`: scaled so width and height count half each (the geometric mean of
/// the two ratios), so a wider or taller landscape screen gets a wider or taller
/// canvas and no bars. A portrait screen shows the landscape canvas as designed
/// (the player puts bars above and below it).
Vec2 scaledCanvasSize(Vec2 reference, Vec2 screen);

class Canvas final : public Component {
    HR_COMPONENT(Canvas)

    float referenceWidth = kReferenceCanvasWidth;
    float referenceHeight = kReferenceCanvasHeight;
    /// Canvases with a higher order draw over those with a lower one.
    int sortOrder = 0;

    void describe(Visitor& v) override {
        v.field("referenceWidth", referenceWidth);
        v.field("referenceHeight", referenceHeight);
        v.field("sortOrder", sortOrder);
    }
};

/// The shown objects of `scene` in the order the UI draws them, first to last: each
/// root's hierarchy depth-first, parents before children, siblings in order, with
/// hierarchies stably ordered by the sortOrder of their outermost Canvas (0 without
/// one). The renderer draws in this order and hit tests walk it backwards, so what
/// is seen on top is what a pointer reaches.
std::vector<GameObject*> uiDrawOrder(const Scene& scene);

}  // namespace engine
