/*
 * Names the renderer's fields for a Visitor; `geometryVersion_` is left out, so it remains a
 * counter for the running program only.
 */
#include "engine/visual/shape_renderer.h"

namespace engine {

void ShapeRenderer::describe(Visitor& v) {
    v.field("shape", shape);
    v.field("color", color);
    v.field("size", size);
    v.field("center", center);
    v.field("segments", segments);
    v.field("heights", heights);
    v.field("columns", columns);
    v.field("layerColors", layerColors);
    v.field("splat", splat);
    v.field("vertices", vertices);
    v.field("triangles", triangles);
}

}  // namespace engine
