#pragma once
// Named physics materials: how a surface rubs and bounces. Colliders name their
// material; games compare those names (a wheel looks up its ground's grip by it).

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/visitor.h"

namespace engine {

struct PhysicsMaterial {
    std::string name;
    /// Coulomb friction while sliding, usually 0.4 to 0.8 (ice 0.05).
    float dynamicFriction = 0.6f;
    /// Restitution, 0 (no bounce) to 1.
    float bounciness = 0.0f;

    void describe(Visitor& v) {
        v.field("name", name);
        v.field("dynamicFriction", dynamicFriction);
        v.field("bounciness", bounciness);
    }
};

/// The materials of a world, loaded from one settings asset ("materials": [...]).
class PhysicsMaterials {
public:
    std::vector<PhysicsMaterial> materials;

    void describe(Visitor& v) { v.field("materials", materials); }

    /// The material called `name`; the default material for an unknown or empty name.
    const PhysicsMaterial& find(std::string_view name) const;

private:
    PhysicsMaterial default_;
};

}  // namespace engine
