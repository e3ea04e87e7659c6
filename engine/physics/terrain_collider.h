#pragma once
// Heightfield terrain with splat-map layers. The object's position is the
// terrain's corner with the lowest X and Z; the field spans +X and +Z.

#include <vector>

#include "engine/physics/collider.h"

namespace engine {

struct TerrainDef {
    /// Width (X), greatest height (Y) and length (Z) of the terrain, m.
    Vec3 size{100.0f, 10.0f, 100.0f};
    /// Height samples per side, at least 2; `heights` holds resolution² values.
    int heightmapResolution = 2;
    /// 0 to 1 of size.y, rows along Z, each row along X: heights[z * resolution + x].
    std::vector<float> heights;
    /// Splat map: cells across X and Z, and layers per cell.
    int alphamapWidth = 0;
    int alphamapHeight = 0;
    int alphamapLayers = 0;
    /// Layer weights 0 to 1: alphamaps[(z * alphamapWidth + x) * alphamapLayers + layer].
    std::vector<float> alphamaps;

    void describe(Visitor& v) {
        v.field("size", size);
        v.field("heightmapResolution", heightmapResolution);
        v.field("heights", heights);
        v.field("alphamapWidth", alphamapWidth);
        v.field("alphamapHeight", alphamapHeight);
        v.field("alphamapLayers", alphamapLayers);
        v.field("alphamaps", alphamaps);
    }
};

class TerrainCollider final : public Collider {
    HR_COMPONENT(TerrainCollider)

    TerrainCollider(const ColliderDef& def = {}, TerrainDef terrain = {})
        : Collider(def), terrain_(std::move(terrain)) {}
    void describe(Visitor& v) override;
    const TerrainDef& terrain() const { return terrain_; }

    /// The splat-map cell under a world position (clamped to the terrain's edge);
    /// false when the terrain has no splat map.
    bool splatCell(Vec3 worldPoint, int& x, int& z) const;
    /// Weight of `layer` in a cell; 0 outside the map.
    float splatWeight(int x, int z, int layer) const;
    int splatLayers() const { return terrain_.alphamapLayers; }
    /// Whether the height and splat data have the sizes their counts promise.
    bool dataValid() const;

private:
    btCollisionShape* createShape(Vec3 scale, detail::ColliderState& state) const override;
    TerrainDef terrain_;
};

}  // namespace engine
