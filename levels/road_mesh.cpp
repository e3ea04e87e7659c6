#include "levels/road_mesh.h"

#include <array>
#include <cmath>

namespace levels {

namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;

/// The four corners of the deck's cross-section at a sample: left and right edges
/// of the surface, then right and left edges of the underside.
std::array<engine::Vec3, 4> crossSection(const RouteSample& s) {
    const engine::Vec3 right = Route::rightOf(s.headingDegrees);
    const float half = 0.5f * s.width;
    // Banking lifts the outer edge: a right turn (positive bank) raises the left.
    const float lift = half * std::sin(s.bankDegrees * kDegrees);
    const float across = half * std::cos(s.bankDegrees * kDegrees);
    const engine::Vec3 left = s.position - right * across + engine::Vec3(0, lift, 0);
    const engine::Vec3 rightEdge = s.position + right * across - engine::Vec3(0, lift, 0);
    const engine::Vec3 down(0, -kRoadDeckDepth, 0);
    return {left, rightEdge, rightEdge + down, left + down};
}

void addQuad(RoadMesh& mesh, int a, int b, int c, int d) {
    mesh.triangles.insert(mesh.triangles.end(), {a, b, c, a, c, d});
}

RoadMesh meshOf(const std::vector<RouteSample>& samples, std::size_t first, std::size_t last) {
    RoadMesh mesh;
    mesh.piece = samples[last].piece;
    mesh.origin = samples[first].position;
    for (std::size_t i = first; i <= last; ++i)
        for (const engine::Vec3& corner : crossSection(samples[i]))
            mesh.vertices.push_back(corner - mesh.origin);
    const int rings = static_cast<int>(last - first + 1);
    for (int r = 0; r + 1 < rings; ++r) {
        const int a = 4 * r;
        const int b = 4 * (r + 1);
        addQuad(mesh, a + 0, b + 0, b + 1, a + 1);  // surface
        addQuad(mesh, a + 1, b + 1, b + 2, a + 2);  // right side
        addQuad(mesh, a + 2, b + 2, b + 3, a + 3);  // underside
        addQuad(mesh, a + 3, b + 3, b + 0, a + 0);  // left side
    }
    const int end = 4 * (rings - 1);
    addQuad(mesh, 0, 1, 2, 3);                          // the deck's start face
    addQuad(mesh, end + 3, end + 2, end + 1, end + 0);  // and its end face
    return mesh;
}

constexpr float kPaintLift = 0.02f;  ///< metres above the surface
constexpr float kEdgeLineWidth = 0.25f;
constexpr float kEdgeLineInset = 0.45f;  ///< from the road's edge to the line's middle
constexpr float kDashLength = 3.0f;
constexpr float kDashPeriod = 9.0f;  ///< a dash, then a gap, every this many metres
constexpr float kDashWidth = 0.2f;
constexpr float kTwoLaneWidth = 6.0f;  ///< narrower roads (planks) have no centre line

/// A painted strip between two samples, `across` metres right of the centre line.
void addStrip(RoadMesh& mesh, const RouteSample& a, const RouteSample& b, float across,
              float width) {
    const int first = static_cast<int>(mesh.vertices.size());
    for (const RouteSample* s : {&a, &b}) {
        const engine::Vec3 right = Route::rightOf(s->headingDegrees);
        const float tilt = std::sin(s->bankDegrees * kDegrees);
        for (float side : {across - 0.5f * width, across + 0.5f * width}) {
            const engine::Vec3 p =
                s->position + right * side + engine::Vec3(0, kPaintLift - side * tilt, 0);
            mesh.vertices.push_back(p - mesh.origin);
        }
    }
    addQuad(mesh, first + 0, first + 2, first + 3, first + 1);
}

}  // namespace

RoadMesh buildRoadMarkings(const Route& route) {
    const auto& samples = route.samples();
    RoadMesh mesh;
    mesh.origin = samples.front().position;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const RouteSample& a = samples[i - 1];
        const RouteSample& b = samples[i];
        if (!b.onRoad || a.piece != b.piece) continue;
        const float edge = 0.5f * b.width - kEdgeLineInset;
        addStrip(mesh, a, b, -edge, kEdgeLineWidth);
        addStrip(mesh, a, b, edge, kEdgeLineWidth);
        if (b.width >= kTwoLaneWidth && std::fmod(a.distance, kDashPeriod) < kDashLength)
            addStrip(mesh, a, b, 0.0f, kDashWidth);
    }
    return mesh;
}

std::vector<RoadMesh> buildRoadMeshes(const Route& route) {
    const auto& samples = route.samples();
    std::vector<RoadMesh> meshes;
    std::size_t first = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const bool pieceEnds = i + 1 == samples.size() || samples[i + 1].piece != samples[i].piece;
        if (!samples[i].onRoad) {
            first = i;  // a gap's far end is where the next deck starts
            continue;
        }
        if (pieceEnds) {
            meshes.push_back(meshOf(samples, first, i));
            first = i;
        }
    }
    return meshes;
}

}  // namespace levels
