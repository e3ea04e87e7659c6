#include "engine/render/stand_in_shapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/visitor.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/terrain_collider.h"
#include "engine/physics/wheel/wheel_collider.h"
#include "engine/visual/shape_renderer.h"

namespace engine {

namespace {

constexpr int kRings = 8;     // latitude bands per half sphere
constexpr int kSectors = 16;  // longitude slices

/// Reads the numeric fields a component declares, leaving them as they are; the
/// sphere's and capsule's sizes are reachable only through their declarations.
class NumberReader final : public Visitor {
public:
    void visit(std::string_view name, float& v) override { floats[std::string(name)] = v; }
    void visit(std::string_view name, int& v) override { ints[std::string(name)] = v; }

    float number(const std::string& name, float fallback) const {
        auto it = floats.find(name);
        return it == floats.end() ? fallback : it->second;
    }
    int integer(const std::string& name, int fallback) const {
        auto it = ints.find(name);
        return it == ints.end() ? fallback : it->second;
    }

    std::map<std::string, float> floats;
    std::map<std::string, int> ints;
};

NumberReader readNumbers(const Collider& collider) {
    NumberReader reader;
    // describe() is how every tool reads a component's fields; this reader writes none back.
    const_cast<Collider&>(collider).describe(reader);
    return reader;
}

/// A capsule along `axis` (a sphere when `halfLength` is 0) about the origin as an
/// indexed mesh (the Mesh shape adds `center`), each triangle clockwise seen from
/// outside as that shape wants.
void roundSolid(ShapeRenderer& out, float radius, float halfLength, int axis) {
    const int a = std::clamp(axis, 0, 2);
    const int u = (a + 1) % 3, v = (a + 2) % 3;
    out.vertices.clear();
    out.triangles.clear();
    // Rings from one pole to the other: the lower hemisphere ends on the equator at
    // -halfLength, the upper starts on it at +halfLength, and the band between is the
    // straight middle (nothing for a sphere, whose empty band drops out below).
    struct Ring {
        float phi, offset;
    };
    std::vector<Ring> ringList;
    for (int r = 0; r <= kRings; ++r)
        ringList.push_back({0.5f * kPi * static_cast<float>(r) / kRings, -halfLength});
    for (int r = kRings; r <= 2 * kRings; ++r)
        ringList.push_back({0.5f * kPi * static_cast<float>(r) / kRings, halfLength});
    for (const Ring& ring : ringList) {
        const float along = -std::cos(ring.phi) * radius + ring.offset;
        const float across = std::sin(ring.phi) * radius;
        for (int s = 0; s < kSectors; ++s) {
            const float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(kSectors);
            Vec3 p(0.0f);
            p[a] = along;
            p[u] = std::cos(theta) * across;
            p[v] = std::sin(theta) * across;
            out.vertices.push_back(p);
        }
    }
    const int rings = static_cast<int>(ringList.size()) - 1;
    auto at = [](int r, int s) { return r * kSectors + (s % kSectors); };
    auto addTriangle = [&](int i0, int i1, int i2) {
        const Vec3 p0 = out.vertices[static_cast<std::size_t>(i0)];
        const Vec3 p1 = out.vertices[static_cast<std::size_t>(i1)];
        const Vec3 p2 = out.vertices[static_cast<std::size_t>(i2)];
        const Vec3 n = glm::cross(p1 - p0, p2 - p0);
        if (glm::dot(n, n) < 1e-12f) return;  // the squashed triangles at the poles
        // Outwards from the capsule's spine, whichever way the rings happened to run.
        Vec3 spine(0.0f);
        const Vec3 mid = (p0 + p1 + p2) / 3.0f;
        spine[a] = std::clamp(mid[a], -halfLength, halfLength);
        if (glm::dot(n, mid - spine) < 0.0f) std::swap(i1, i2);
        out.triangles.insert(out.triangles.end(), {i0, i1, i2});
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < kSectors; ++s) {
            addTriangle(at(r, s), at(r + 1, s), at(r + 1, s + 1));
            addTriangle(at(r, s), at(r + 1, s + 1), at(r, s + 1));
        }
    }
}

bool terrainLook(const TerrainCollider& terrain, ShapeRenderer& out) {
    if (!terrain.dataValid()) return false;
    const TerrainDef& t = terrain.terrain();
    const int n = t.heightmapResolution;
    out.shape = ShapeKind::Heightfield;
    out.size = t.size;
    out.columns = n;
    out.heights = t.heights;
    out.splat.clear();
    out.layerColors.clear();
    if (t.alphamapWidth <= 0 || t.alphamapHeight <= 0 || t.alphamapLayers <= 0) return true;
    for (int layer = 0; layer < t.alphamapLayers; ++layer)
        out.layerColors.push_back(terrainLayerColor(layer));
    out.splat.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0);
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            // The splat cell over this height sample; the two grids need not match.
            const int cx = std::min(x * t.alphamapWidth / std::max(n - 1, 1), t.alphamapWidth - 1);
            const int cz =
                std::min(z * t.alphamapHeight / std::max(n - 1, 1), t.alphamapHeight - 1);
            int best = 0;
            for (int layer = 1; layer < t.alphamapLayers; ++layer) {
                if (terrain.splatWeight(cx, cz, layer) > terrain.splatWeight(cx, cz, best))
                    best = layer;
            }
            out.splat[static_cast<std::size_t>(z * n + x)] = best;
        }
    }
    return true;
}

}  // namespace

Vec4 terrainLayerColor(int layer) {
    static const Vec4 kLayers[] = {{0.36f, 0.55f, 0.25f, 1.0f},
                                   {0.50f, 0.38f, 0.24f, 1.0f},
                                   {0.52f, 0.52f, 0.50f, 1.0f},
                                   {0.80f, 0.72f, 0.50f, 1.0f}};
    constexpr int n = static_cast<int>(std::size(kLayers));
    return kLayers[((layer % n) + n) % n];
}

bool colliderLook(const Collider& collider, Vec4 color, ShapeRenderer& out) {
    out.color = color;
    out.center = collider.center();
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        out.shape = ShapeKind::Box;
        out.size = box->size();
        return true;
    }
    if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        out.shape = ShapeKind::Mesh;
        out.vertices = mesh->mesh().vertices;
        out.triangles = mesh->mesh().triangles;
        return true;
    }
    if (const auto* terrain = dynamic_cast<const TerrainCollider*>(&collider)) {
        out.color = terrainLayerColor(0);
        return terrainLook(*terrain, out);
    }
    if (dynamic_cast<const SphereCollider*>(&collider)) {
        out.shape = ShapeKind::Mesh;
        roundSolid(out, readNumbers(collider).number("radius", 0.5f), 0.0f, 1);
        return true;
    }
    if (dynamic_cast<const CapsuleCollider*>(&collider)) {
        const NumberReader n = readNumbers(collider);
        const float radius = std::max(n.number("radius", 0.5f), 0.0f);
        const float half = std::max(n.number("height", 2.0f) * 0.5f - radius, 0.0f);
        out.shape = ShapeKind::Mesh;
        roundSolid(out, radius, half, n.integer("direction", 1));
        return true;
    }
    return false;
}

namespace {

/// Truck tyres are a good deal narrower than they are tall.
float tyreWidth(float diameter) {
    return std::clamp(diameter * 0.35f, 0.1f, 0.6f);
}

}  // namespace

void rimLook(const WheelCollider& wheel, ShapeRenderer& rim) {
    const float d = 2.0f * wheel.radius();
    rim.shape = ShapeKind::Cylinder;
    rim.size = Vec3(d * 0.62f, tyreWidth(d) * 1.04f, d * 0.62f);
    rim.center = Vec3(0.0f);
    rim.segments = 18;
    rim.color = Vec4(0.62f, 0.63f, 0.66f, 1.0f);
}

void wheelLook(const WheelCollider& wheel, ShapeRenderer& tyre, ShapeRenderer& spoke) {
    const float d = 2.0f * wheel.radius();
    const float width = tyreWidth(d);
    tyre.shape = ShapeKind::Cylinder;
    tyre.size = Vec3(d, width, d);
    tyre.center = Vec3(0.0f);
    tyre.segments = 18;
    tyre.color = Vec4(0.12f, 0.12f, 0.13f, 1.0f);
    spoke.shape = ShapeKind::Box;
    // Across the rim, darker than it, so the spin shows.
    spoke.size = Vec3(d * 0.6f, width * 1.08f, d * 0.12f);
    spoke.center = Vec3(0.0f);
    spoke.color = Vec4(0.30f, 0.30f, 0.32f, 1.0f);
}

Quat tyreRotation(Quat wheelRotation) {
    // The cylinder stands along Y; a quarter turn about Z lays its axis along X.
    return wheelRotation * angleAxis(90.0f, Vec3(0.0f, 0.0f, 1.0f));
}

}  // namespace engine
