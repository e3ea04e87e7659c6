/*
 * Checks how colliderLook turns a collider into a ShapeRenderer of the same form, and how
 * tyreRotation lays a tyre on its wheel. For solids and meshes the look goes on through
 * buildShapeMesh, and the resulting triangles are measured against the collider. A terrain's look
 * is checked directly, before any mesh is built.
 */
#include "engine/render/stand_in_shapes.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/terrain_collider.h"
#include "engine/render/shape_mesh.h"
#include "engine/visual/shape_renderer.h"

namespace engine {
namespace {

struct Extent {
    // The corners start inside out, so the first vertex replaces both; with no vertices lo would
    // stay above hi.
    Vec3 lo{1e9f}, hi{-1e9f};
};

Extent extentOf(const std::vector<MeshVertex>& mesh) {
    Extent e;
    for (const MeshVertex& v : mesh) {
        e.lo = glm::min(e.lo, v.position);
        e.hi = glm::max(e.hi, v.position);
    }
    return e;
}

void expectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

TEST(StandInShapesTest, CollidersBecomeSolidsOfTheirSizeWithFacesPointingOut) {
    ColliderDef at;
    at.center = Vec3(1, 2, 3);
    // A capsule along Z: 3 m end to end, so 1 m of straight middle between the caps.
    struct Case {
        const char* what;
        std::unique_ptr<Collider> collider;
        Extent expected;
        /// The line the surface is rounded about (one point for a sphere, none for a box).
        float spineHalf;
        int spineAxis;
        bool round;
    };
    // Bounds are the centre plus and minus half the size: the box at (1, 2, 3) sized (2, 1, 4)
    // spans (0, 1.5, 1) to (2, 2.5, 5). The capsule's spineHalf is (3 - 2 * 0.5) / 2 = 1.
    Case cases[] = {
        {"box",
         std::make_unique<BoxCollider>(at, BoxShapeDef{Vec3(2, 1, 4)}),
         {Vec3(0, 1.5f, 1), Vec3(2, 2.5f, 5)},
         0,
         1,
         false},
        {"sphere",
         std::make_unique<SphereCollider>(at, SphereShapeDef{1.5f}),
         {Vec3(-0.5f, 0.5f, 1.5f), Vec3(2.5f, 3.5f, 4.5f)},
         0,
         1,
         true},
        {"capsule along Z",
         std::make_unique<CapsuleCollider>(at, CapsuleShapeDef{0.5f, 3.0f, 2}),
         {Vec3(0.5f, 1.5f, 1.5f), Vec3(1.5f, 2.5f, 4.5f)},
         1.0f,
         2,
         true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShapeRenderer look;
        ASSERT_TRUE(colliderLook(*c.collider, Vec4(1, 0, 0, 1), look));
        const std::vector<MeshVertex> mesh = buildShapeMesh(look);
        ASSERT_FALSE(mesh.empty());
        const Extent e = extentOf(mesh);
        expectNear(e.lo, c.expected.lo, "lowest corner");
        expectNear(e.hi, c.expected.hi, "highest corner");
        for (std::size_t i = 0; i < mesh.size(); i += 3) {
            const Vec3 mid =
                (mesh[i].position + mesh[i + 1].position + mesh[i + 2].position) / 3.0f;
            Vec3 inside = at.center;
            if (c.round) {
                const int a = c.spineAxis;
                // Takes the nearest point of the spine: on the capsule a centroid at z = 4.3 is
                // clamped to 4, the middle of the far cap, while one at z = 2.5 is compared with
                // the spine at 2.5.
                inside[a] = clampf(mid[a], at.center[a] - c.spineHalf, at.center[a] + c.spineHalf);
            }
            // A zero normal fails as well, since the dot product must be above zero.
            ASSERT_GT(glm::dot(mesh[i].normal, mid - inside), 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST(StandInShapesTest, MeshColliderKeepsItsTriangles) {
    MeshShapeDef ramp{{Vec3(0, 0, 0), Vec3(0, 3, 12), Vec3(8, 0, 0)}, {0, 1, 2}, false};
    MeshCollider collider(ColliderDef{}, ramp);
    ShapeRenderer look;
    ASSERT_TRUE(colliderLook(collider, Vec4(0.3f, 0.3f, 0.3f, 1), look));
    const std::vector<MeshVertex> mesh = buildShapeMesh(look);
    ASSERT_EQ(mesh.size(), 3u);
    EXPECT_EQ(mesh[1].position, Vec3(0, 3, 12));
    EXPECT_EQ(mesh[0].color, Vec4(0.3f, 0.3f, 0.3f, 1));
}

TEST(StandInShapesTest, TerrainSamplesTakeTheirHeaviestSplatLayer) {
    TerrainDef t;
    t.size = Vec3(20, 4, 20);
    t.heightmapResolution = 3;
    t.heights = {0, 0, 0, 0, 0.5f, 0, 0, 0, 1};
    // Two by two cells, two layers: the far right cell is mostly the second layer.
    t.alphamapWidth = 2;
    t.alphamapHeight = 2;
    t.alphamapLayers = 2;
    // Weights run cell by cell with the two layers side by side, so the last cell is {0.2, 0.8}.
    // Of the three samples along a side, the middle and far ones fall in the second cell, which
    // gives layer 1 to samples 4, 5, 7 and 8.
    t.alphamaps = {1, 0, 1, 0, 1, 0, 0.2f, 0.8f};
    TerrainCollider terrain(ColliderDef{}, t);
    ShapeRenderer look;
    ASSERT_TRUE(colliderLook(terrain, Vec4(1), look));
    EXPECT_EQ(look.shape, ShapeKind::Heightfield);
    EXPECT_EQ(look.columns, 3);
    EXPECT_EQ(look.splat, (std::vector<int>{0, 0, 0, 0, 1, 1, 0, 1, 1}));
    ASSERT_EQ(look.layerColors.size(), 2u);
    EXPECT_EQ(look.layerColors[1], terrainLayerColor(1));

    TerrainDef broken = t;
    // Eight heights no longer fill the 3 by 3 grid, so the terrain must be refused.
    broken.heights.pop_back();
    EXPECT_FALSE(colliderLook(TerrainCollider(ColliderDef{}, broken), Vec4(1), look));
}

TEST(StandInShapesTest, TyreAxleRunsAlongTheWheelsRight) {
    // A wheel steered 30 degrees right: its axle turns with it.
    const Quat steered = angleAxis(30.0f, Vec3(0, 1, 0));
    // The tyre's own axle is its local Y, which has to end up on the wheel's X. Either direction
    // along that line will do, hence the absolute value below.
    const Vec3 axle = tyreRotation(steered) * Vec3(0, 1, 0);
    const Vec3 right = steered * Vec3(1, 0, 0);
    EXPECT_NEAR(std::abs(glm::dot(axle, right)), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
