/*
 * Computes the scale and offset that centre a canvas in a window, and the inverse mapping for
 * pointer positions.
 */
#include "engine/render/canvas_viewport.h"

#include <algorithm>

#include "engine/ui/canvas.h"

namespace engine {

CanvasViewport CanvasViewport::fit(Vec2 windowSize, Vec2 canvasSize) {
    CanvasViewport v;
    v.canvasSize = canvasSize;
    // Negated so that NaN fails too.
    if (!(windowSize.x > 0.0f && windowSize.y > 0.0f && canvasSize.x > 0.0f &&
          canvasSize.y > 0.0f)) {
        v.scale = 0.0f;
        return v;
    }
    v.scale = std::min(windowSize.x / canvasSize.x, windowSize.y / canvasSize.y);
    // A 1280x720 canvas in a 1000x1000 window gets scale 0.78125, covers 1000x562.5 and starts at
    // (0, 218.75).
    v.origin = (windowSize - canvasSize * v.scale) * 0.5f;
    return v;
}

CanvasViewport CanvasViewport::scaled(Vec2 windowSize, Vec2 reference) {
    return fit(windowSize, scaledCanvasSize(reference, windowSize));
}

Vec2 CanvasViewport::toCanvas(Vec2 windowPoint) const {
    // A collapsed canvas answers with a point no widget holds.
    if (scale <= 0.0f) return Vec2(-1.0e9f, -1.0e9f);
    return (windowPoint - origin) / scale;
}

}  // namespace engine
