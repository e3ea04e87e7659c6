/*
 * Picks the camera to draw through with one pass over the scene's objects.
 */
#include "engine/visual/camera.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

Camera* activeCamera(const Scene& scene) {
    Camera* best = nullptr;
    for (const auto& object : scene.objects()) {
        if (!object->activeInHierarchy()) continue;
        for (Camera* camera : object->getComponents<Camera>()) {
            if (!camera->enabled()) continue;
            // The comparison is strict, so an equal depth keeps the earlier camera; the null check
            // lets negative depths win.
            if (!best || camera->depth > best->depth) best = camera;
        }
    }
    return best;
}

}  // namespace engine
