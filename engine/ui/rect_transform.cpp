/*
 * Works out widget rectangles by climbing the hierarchy: canvasRectOf gets the rectangle of the
 * nearest ancestor that takes part in layout, then places the object inside it. The recursion ends
 * at an object without such an ancestor, which is measured against the scaled canvas. Nothing is
 * cached, so a call reflects the current fields and costs a walk up the chain.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

/// The nearest ancestor that takes part in layout.
const GameObject* layoutParent(const GameObject& object) {
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (o.getComponent<RectTransform>() || o.getComponent<Canvas>()) return &o;
    }
    return nullptr;
}

Rect placeIn(const RectTransform& rt, const Rect& parent) {
    const Vec2 origin(parent.x, parent.y);
    const Vec2 size(parent.width, parent.height);
    const Vec2 regionMin = origin + rt.anchorMin * size;
    const Vec2 regionMax = origin + rt.anchorMax * size;
    // With anchors at 0 and 1 on x, a sizeDelta.x of -20 in a 1280 wide parent gives a width of
    // 1260.
    const Vec2 ownSize = (regionMax - regionMin) + rt.sizeDelta;
    const Vec2 pivotAt = regionMin + (regionMax - regionMin) * rt.pivot + rt.anchoredPosition;
    // Default fields in a 1280 x 720 parent put the pivot at (640, 360) and the top-left corner at
    // (590, 310).
    const Vec2 topLeft = pivotAt - rt.pivot * ownSize;
    return Rect{topLeft.x, topLeft.y, ownSize.x, ownSize.y};
}

/// The whole canvas a root is laid out on: its reference size scaled to the screen.
Rect screenCanvas(const GameObject& object, Vec2 reference) {
    const EngineSettings& settings = object.runtime().settings();
    const Vec2 size =
        scaledCanvasSize(reference, Vec2(settings.screenWidth(), settings.screenHeight()));
    return Rect{0.0f, 0.0f, size.x, size.y};
}

}  // namespace

Rect canvasRectOf(const GameObject& object) {
    Rect parent;
    // Ancestors are checked first, so the reference size of a Canvas nested under another is not
    // used here.
    if (const GameObject* up = layoutParent(object)) {
        parent = canvasRectOf(*up);
    } else if (const auto* canvas = object.getComponent<Canvas>()) {
        return screenCanvas(object, Vec2(canvas->referenceWidth, canvas->referenceHeight));
    } else {
        parent = screenCanvas(object, Vec2(kReferenceCanvasWidth, kReferenceCanvasHeight));
    }
    if (const auto* rt = object.getComponent<RectTransform>()) return placeIn(*rt, parent);
    return parent;
}

Rect RectTransform::rectOnCanvas() const {
    return canvasRectOf(gameObject());
}

}  // namespace engine
