#pragma once
// A triangle mesh. Static meshes collide triangle by triangle; a mesh that is part
// of a body, or marked convex, collides as the convex hull of its vertices.

#include <vector>

#include "engine/physics/collider.h"

namespace engine {

struct MeshShapeDef {
    std::vector<Vec3> vertices;  ///< object-local positions, m
    std::vector<int> triangles;  ///< three vertex indices per triangle
    bool convex = false;
};

class MeshCollider final : public Collider {
    HR_COMPONENT(MeshCollider)

    MeshCollider(const ColliderDef& def = {}, MeshShapeDef mesh = {})
        : Collider(def), mesh_(std::move(mesh)) {}
    void describe(Visitor& v) override;
    const MeshShapeDef& mesh() const { return mesh_; }

private:
    btCollisionShape* createShape(Vec3 scale, detail::ColliderState& state) const override;
    MeshShapeDef mesh_;
};

}  // namespace engine
