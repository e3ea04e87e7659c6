#pragma once
// Triangle lists for the primitive shapes, in the object's local space (the engine's
// left-handed axes). Every triangle has its own three vertices carrying the face
// normal, which gives the flat-shaded look without a second pass.

#include <vector>

#include "engine/core/math.h"

namespace engine {

class ShapeRenderer;

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec4 color;
};

/// The triangles of the renderer's shape, three vertices each, in its colour (or its
/// splat colours for a heightfield). Unusable geometry (a heightfield with fewer than
/// two rows or columns, mesh indices out of range) gives no triangles for that part.
std::vector<MeshVertex> buildShapeMesh(const ShapeRenderer& shape);

}  // namespace engine
