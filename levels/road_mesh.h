#pragma once
// The road of a route as triangle meshes, one per piece: a driving surface that
// follows the centre line, tilted on banked curves, with sides and an underside so
// it reads as a solid deck from any viewpoint. Gaps have none.

#include <vector>

#include "engine/core/math.h"
#include "levels/route.h"

namespace levels {

struct RoadMesh {
    int piece = 0;
    engine::Vec3 origin{0.0f};           ///< the piece's first centre point; vertices are relative
    std::vector<engine::Vec3> vertices;  ///< relative to `origin`
    std::vector<int> triangles;          ///< three indices each, wound to face outward
};

/// Metres the deck reaches below its surface.
inline constexpr float kRoadDeckDepth = 1.2f;

std::vector<RoadMesh> buildRoadMeshes(const Route& route);

/// Painted lines as one mesh a couple of centimetres above the surface: edge lines
/// along every deck and a dashed centre line where the road is wide enough for two
/// lanes. Relative to the route's start.
RoadMesh buildRoadMarkings(const Route& route);

}  // namespace levels
