/*
 * Passes the scene name on to the runtime's scene manager, directly or through the "Load"
 * operation.
 */
#include "engine/ui/scene_link.h"

#include "engine/core/runtime.h"

namespace engine {

void SceneLink::Load(const std::string& scene) {
    runtime().scenes().loadScene(scene);
}

void SceneLink::describe(Visitor& v) {
    v.operation("Load", [this](const std::string& scene) { Load(scene); });
}

}  // namespace engine
