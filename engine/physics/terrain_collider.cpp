/*
 * Turns a square grid of heights into a Bullet heightfield and answers which splat map cell and
 * layer weight lie under a point. Every path goes through dataValid first, so the indexing and
 * divisions can rely on matching array sizes and a positive extent in X and Z.
 */
#include "engine/physics/terrain_collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/detail/bullet_state.h"

namespace engine {

void TerrainCollider::describe(Visitor& v) {
    describeCommon(v);
    terrain_.describe(v);
}

bool TerrainCollider::dataValid() const {
    const TerrainDef& t = terrain_;
    // Clamped before the cast, as a negative resolution would wrap to a huge unsigned value. A
    // resolution of 3 needs 9 heights.
    const auto res = static_cast<std::size_t>(std::max(t.heightmapResolution, 0));
    if (t.heightmapResolution < 2 || t.heights.size() != res * res) return false;
    if (!(t.size.x > 0.0f) || !(t.size.z > 0.0f) || !std::isfinite(t.size.y)) return false;
    for (float h : t.heights) {
        if (!std::isfinite(h)) return false;
    }
    // A terrain without layers is valid only if it carries no weights either.
    if (t.alphamapLayers <= 0) return t.alphamaps.empty();
    if (t.alphamapWidth <= 0 || t.alphamapHeight <= 0) return false;
    return t.alphamaps.size() == static_cast<std::size_t>(t.alphamapWidth) *
                                     static_cast<std::size_t>(t.alphamapHeight) *
                                     static_cast<std::size_t>(t.alphamapLayers);
}

bool TerrainCollider::splatCell(Vec3 worldPoint, int& x, int& z) const {
    const TerrainDef& t = terrain_;
    if (t.alphamapLayers <= 0 || !dataValid()) return false;
    const Vec3 local = worldPoint - transform().position();
    const float u = clamp01(local.x / t.size.x);
    const float w = clamp01(local.z / t.size.z);
    // Points beyond the edges use the nearest border cell. With width 4, u = 0.6 gives cell 2,
    // while u = 1 would give 4 and is held to 3.
    x = std::min(static_cast<int>(u * static_cast<float>(t.alphamapWidth)), t.alphamapWidth - 1);
    z = std::min(static_cast<int>(w * static_cast<float>(t.alphamapHeight)), t.alphamapHeight - 1);
    return true;
}

float TerrainCollider::splatWeight(int x, int z, int layer) const {
    const TerrainDef& t = terrain_;
    if (x < 0 || z < 0 || layer < 0 || x >= t.alphamapWidth || z >= t.alphamapHeight ||
        layer >= t.alphamapLayers || !dataValid())
        return 0.0f;
    // Cells run row by row along X, with a cell's layer weights side by side. For width 4 and 3
    // layers, cell (1, 2) is number 9 and its layer 2 sits at index 29.
    const std::size_t cell =
        static_cast<std::size_t>(z) * static_cast<std::size_t>(t.alphamapWidth) +
        static_cast<std::size_t>(x);
    return t.alphamaps[cell * static_cast<std::size_t>(t.alphamapLayers) +
                       static_cast<std::size_t>(layer)];
}

btCollisionShape* TerrainCollider::createShape(Vec3 scale, detail::ColliderState& state) const {
    if (!dataValid()) {
        Log::error("TerrainCollider on '" + gameObject().path() +
                   "': heights need heightmapResolution² finite values (at least 2²) and the "
                   "splat map width × height × layers weights");
        return nullptr;
    }
    const TerrainDef& t = terrain_;
    const Vec3 size = t.size * scale;
    // Bullet keeps a pointer to these heights instead of copying them, so state.heights must
    // outlive the shape and not be resized. It must also be empty on entry, because values are
    // appended.
    state.heights.reserve(t.heights.size());
    for (float h : t.heights) state.heights.push_back(h * size.y);
    const auto [lo, hi] = std::minmax_element(state.heights.begin(), state.heights.end());
    // The range always includes 0 and is never flat: heights from 2 to 5 give 0 to 5 and a
    // vertical offset of 2.5, and all zeros give 0 to 0.001.
    const float minH = std::min(*lo, 0.0f);
    const float maxH = std::max(*hi, minH + 1e-3f);
    auto* shape = new btHeightfieldTerrainShape(t.heightmapResolution, t.heightmapResolution,
                                                state.heights.data(), minH, maxH, 1, false);
    // Samples sit on cell corners, so 3 samples over 100 m make 2 cells of 50 m. Y keeps scale 1
    // because the heights are already in final units.
    const float cells = static_cast<float>(t.heightmapResolution - 1);
    shape->setLocalScaling(btVector3(size.x / cells, 1.0f, size.z / cells));
    // Bullet centres the field on its bounds; ours starts at the object's corner.
    state.shapeOffset = Vec3(size.x * 0.5f, (minH + maxH) * 0.5f, size.z * 0.5f);
    return shape;
}

}  // namespace engine
