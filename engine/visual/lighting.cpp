/*
 * Finds the scene's light and its ambient settings, each by a scan in scene order that stops at
 * the first match.
 */
#include "engine/visual/lighting.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

DirectionalLight* mainLight(const Scene& scene) {
    for (const auto& object : scene.objects()) {
        if (!object->activeInHierarchy()) continue;
        for (DirectionalLight* light : object->getComponents<DirectionalLight>()) {
            if (light->enabled()) return light;
        }
    }
    return nullptr;
}

SceneLighting* sceneLighting(const Scene& scene) {
    for (const auto& object : scene.objects()) {
        if (!object->activeInHierarchy()) continue;
        // Unlike the light above, no enabled flag is checked: only the object's active state
        // counts.
        if (SceneLighting* lighting = object->getComponent<SceneLighting>()) return lighting;
    }
    return nullptr;
}

}  // namespace engine
