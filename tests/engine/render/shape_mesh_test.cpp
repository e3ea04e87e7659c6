/*
 * Builds triangle lists from shape components and checks their size, direction and colour. The
 * meshes have no index buffer: three vertices in a row make one triangle, each with its own
 * position, normal and colour. Solids are measured by their bounds, heightfields sample by sample,
 * and unusable input must give fewer triangles or none.
 */
#include "engine/render/shape_mesh.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/visual/shape_renderer.h"

namespace engine {
namespace {

// Components belong to objects and do not copy; tests hold them by pointer.
std::unique_ptr<ShapeRenderer> shapeOf(ShapeKind kind, Vec3 size, Vec3 center = Vec3(0.0f),
                                       int segments = 16) {
    auto s = std::make_unique<ShapeRenderer>();
    s->shape = kind;
    s->size = size;
    s->center = center;
    s->segments = segments;
    return s;
}

TEST(ShapeMeshTest, SolidsSpanTheirSizeWithFacesPointingOut) {
    struct Case {
        const char* what;
        std::unique_ptr<ShapeRenderer> shape;
        std::size_t triangles;
    };
    const Case cases[] = {
        {"box", shapeOf(ShapeKind::Box, {2, 1, 4}, {1, 0, -1}), 12},
        {"cylinder: sides, top and bottom per segment",
         shapeOf(ShapeKind::Cylinder, {2, 3, 2}, {0, 1.5f, 0}, 12), 12 * 4},
        {"ramp: bottom, slope, high end, two sides", shapeOf(ShapeKind::Ramp, {3, 1, 6}), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<MeshVertex> mesh = buildShapeMesh(*c.shape);
        // A box has 6 faces of 2 triangles, 12 in all. The cylinder has 2 side triangles and one
        // for each cap per segment, so 12 segments give 48. The ramp has three quads and two
        // triangular sides, which makes 8.
        ASSERT_EQ(mesh.size(), c.triangles * 3);
        // The bounds start inside out, so the first vertex replaces both.
        Vec3 lo(1e9f), hi(-1e9f), mid(0.0f);
        for (const MeshVertex& v : mesh) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            mid += v.position / static_cast<float>(mesh.size());
            EXPECT_EQ(v.color, c.shape->color);
        }
        EXPECT_NEAR(hi.x - lo.x, c.shape->size.x, 1e-4f);
        EXPECT_NEAR(hi.y - lo.y, c.shape->size.y, 1e-4f);
        EXPECT_NEAR(hi.z - lo.z, c.shape->size.z, 1e-3f);
        for (std::size_t i = 0; i < mesh.size(); i += 3) {
            const Vec3 centroid =
                (mesh[i].position + mesh[i + 1].position + mesh[i + 2].position) / 3.0f;
            // The mean of the vertices lies inside a convex solid, so an outward normal points the
            // same way as the line from there to the triangle's centre. This test would not hold
            // for a concave shape.
            EXPECT_GT(glm::dot(mesh[i].normal, centroid - mid), 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST(ShapeMeshTest, RampRisesTowardsPlusZ) {
    const std::vector<MeshVertex> mesh = buildShapeMesh(*shapeOf(ShapeKind::Ramp, {2, 1, 4}));
    for (const MeshVertex& v : mesh) {
        // The top edge is at the far end.
        if (v.position.y > 0.4f) {
            // The ramp is centred on the origin, so its top is at y = 0.5 and its far end at z =
            // 2; the limits leave a little slack.
            EXPECT_GT(v.position.z, 1.9f);
        }
    }
}

TEST(ShapeMeshTest, HeightfieldFollowsItsSamplesAndSplatColours) {
    const auto terrain = shapeOf(ShapeKind::Heightfield, {10, 4, 20});
    ShapeRenderer& t = *terrain;
    t.columns = 3;
    // Nine samples in 3 columns make 3 rows. Heights are fractions of `size.y`, so the middle one
    // peaks at 0.5 * 4 = 2, and it lies at half of 10 and half of 20: (5, 2, 10).
    t.heights = {0, 0, 0, 0, 0.5f, 0, 0, 0, 0};  // a bump in the middle
    t.layerColors = {{0, 1, 0, 1}, {1, 1, 1, 1}};
    // One index into `layerColors` per sample; only the peak takes the white layer.
    t.splat = {0, 0, 0, 0, 1, 0, 0, 0, 0};
    const std::vector<MeshVertex> mesh = buildShapeMesh(t);
    // 3x3 samples enclose 2x2 cells, each of two triangles with three vertices: 24.
    ASSERT_EQ(mesh.size(), 2u * 2u * 2u * 3u);
    bool sawPeak = false;
    for (const MeshVertex& v : mesh) {
        EXPECT_GT(v.normal.y, 0.0f);
        EXPECT_GE(v.position.x, 0.0f);
        EXPECT_LE(v.position.z, 20.0f);
        if (v.position == Vec3(5, 2, 10)) {
            sawPeak = true;
            EXPECT_EQ(v.color, Vec4(1, 1, 1, 1));
        } else {
            EXPECT_EQ(v.color, Vec4(0, 1, 0, 1));
        }
    }
    EXPECT_TRUE(sawPeak);
}

TEST(ShapeMeshTest, UnusableGeometryDrawsNothingRatherThanGarbage) {
    // Four samples in four columns are a single row, which encloses no cell.
    const auto oneRow = shapeOf(ShapeKind::Heightfield, {1, 1, 1});
    oneRow->columns = 4;
    oneRow->heights = {0, 0, 0, 0};
    EXPECT_TRUE(buildShapeMesh(*oneRow).empty());

    const auto mesh = shapeOf(ShapeKind::Mesh, {1, 1, 1});
    // The edges from the first corner are (0, 1, 0) and (1, 0, 0), and their cross product is (0,
    // 0, -1), the normal expected below.
    mesh->vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    // Index 7 is beyond the three vertices and the last two indices lack a third. Both are dropped
    // without losing the good triangle.
    mesh->triangles = {0, 1, 2, 0, 1, 7, 2, 1};  // one good triangle, one bad, one cut short
    const std::vector<MeshVertex> built = buildShapeMesh(*mesh);
    ASSERT_EQ(built.size(), 3u);
    // Clockwise seen from -Z in left-handed axes: the face looks at -Z.
    EXPECT_EQ(built[0].normal, Vec3(0, 0, -1));
}

}  // namespace
}  // namespace engine
