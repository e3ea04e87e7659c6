/*
 * Finds materials by linear search; the first of two equal names wins.
 */
#include "engine/physics/physics_material.h"

namespace engine {

const PhysicsMaterial& PhysicsMaterials::find(std::string_view name) const {
    for (const PhysicsMaterial& m : materials) {
        if (m.name == name) return m;
    }
    return default_;
}

}  // namespace engine
