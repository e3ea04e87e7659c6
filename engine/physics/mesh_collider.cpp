/*
 * Checks a mesh's data and turns it into a Bullet shape. Valid data becomes a convex hull if it is
 * marked convex, belongs to a body or has no triangles; otherwise it becomes a static triangle
 * mesh. The hull copies its points, while the triangle mesh reads buffers kept in the
 * ColliderState, which must live as long as the shape.
 */
#include "engine/physics/mesh_collider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/detail/bullet_state.h"

namespace engine {

namespace {

// An empty triangle list passes, since the vertices alone still make a hull. With 4 vertices the
// valid indices are 0 to 3.
bool meshValid(const MeshShapeDef& mesh) {
    if (mesh.vertices.empty()) return false;
    for (const Vec3& v : mesh.vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
    }
    if (mesh.triangles.size() % 3 != 0) return false;
    const int n = static_cast<int>(mesh.vertices.size());
    for (int i : mesh.triangles) {
        if (i < 0 || i >= n) return false;
    }
    return true;
}

}  // namespace

void MeshCollider::describe(Visitor& v) {
    describeCommon(v);
    v.field("vertices", mesh_.vertices);
    v.field("triangles", mesh_.triangles);
    v.field("convex", mesh_.convex);
}

btCollisionShape* MeshCollider::createShape(Vec3 scale, detail::ColliderState& state) const {
    if (!meshValid(mesh_)) {
        Log::error("MeshCollider on '" + gameObject().path() +
                   "': vertices must be finite and triangles must name three of them each");
        return nullptr;
    }
    const bool partOfBody = attachedRigidbody() != nullptr;
    if (mesh_.convex || partOfBody || mesh_.triangles.empty()) {
        // Bodies collide as convex hulls: moving triangle soups are slow and hollow.
        auto* hull = new btConvexHullShape();
        // False puts off the bounding box, which is computed once after the last point.
        for (const Vec3& v : mesh_.vertices) hull->addPoint(detail::toBt(v * scale), false);
        hull->recalcLocalAabb();
        return hull;
    }
    for (const Vec3& v : mesh_.vertices) {
        const Vec3 s = v * scale;
        state.vertices.insert(state.vertices.end(), {s.x, s.y, s.z});
    }
    state.indices = mesh_.triangles;
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(state.indices.size() / 3);
    // Bullet keeps these pointers, so both vectors must be complete here and not grow afterwards.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(state.indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(mesh_.vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(state.vertices.data());
    part.m_vertexStride = 3 * sizeof(btScalar);
    auto array = std::make_unique<btTriangleIndexVertexArray>();
    array->addIndexedMesh(part, PHY_INTEGER);
    auto* shape = new btBvhTriangleMeshShape(array.get(), true);
    state.mesh = std::move(array);
    return shape;
}

}  // namespace engine
