#pragma once
// What an object looks like in 3D: one primitive shape in one flat colour.
//
// Shapes are in the object's local space (left-handed, +Y up, +Z forward) and are
// scaled, turned and placed by its Transform:
//   Box          a box of `size`, centred on `center`
//   Cylinder     upright along Y: diameter size.x, height size.y, centred on `center`
//   Ramp         a wedge of width size.x, height size.y and length size.z, low at -Z and
//                high at +Z, its bottom face at center.y - size.y / 2
//   Quad         a flat rectangle in the XZ plane facing +Y, size.x by size.z
//   Heightfield  a terrain grid from the local origin over +X (size.x) and +Z (size.z);
//                `heights` are samples 0..1 row by row (`columns` per row, rows along +Z)
//                scaled by size.y; `splat` picks a colour of `layerColors` per sample
//   Mesh         `vertices` joined into triangles by `triangles` (three indices each,
//                clockwise seen from the front, as in a left-handed space)

#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace engine {

/// Files give these as 0, 1, ...
enum class ShapeKind { Box, Cylinder, Ramp, Quad, Heightfield, Mesh };

class ShapeRenderer final : public Behaviour {
    HR_COMPONENT(ShapeRenderer)

    ShapeKind shape = ShapeKind::Box;
    Vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
    Vec3 size{1.0f, 1.0f, 1.0f};
    Vec3 center{0.0f, 0.0f, 0.0f};
    /// Cylinder sides; more look rounder and cost more.
    int segments = 16;

    std::vector<float> heights;
    int columns = 0;
    std::vector<Vec4> layerColors;
    std::vector<int> splat;

    std::vector<Vec3> vertices;
    std::vector<int> triangles;

    /// Bumped by code that changes the geometry fields after loading, so a renderer
    /// that keeps built meshes knows to build this one again.
    void markGeometryChanged() { ++geometryVersion_; }
    int geometryVersion() const { return geometryVersion_; }

    void describe(Visitor& v) override;

private:
    int geometryVersion_ = 0;
};

}  // namespace engine
