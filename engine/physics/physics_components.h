#pragma once
// Makes the physics components known to scene files.

namespace engine {

void registerPhysicsComponents();

}  // namespace engine
