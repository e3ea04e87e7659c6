/*
 * Registers the body and collider component types with ComponentTypes in one call, which has to
 * come before anything looks these types up there, such as the loading of a scene file.
 */
#include "engine/physics/physics_components.h"

#include "engine/core/component_types.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/terrain_collider.h"
#include "engine/physics/wheel/wheel_collider.h"

namespace engine {

void registerPhysicsComponents() {
    ComponentTypes::add<Rigidbody>();
    ComponentTypes::add<BoxCollider>();
    ComponentTypes::add<SphereCollider>();
    ComponentTypes::add<CapsuleCollider>();
    ComponentTypes::add<MeshCollider>();
    ComponentTypes::add<TerrainCollider>();
    ComponentTypes::add<WheelCollider>();
}

}  // namespace engine
