/*
 * Adds the visual component types to the ComponentTypes registry in one call; a new visual
 * component needs its own line here before scene files can name it.
 */
#include "engine/visual/visual_components.h"

#include "engine/core/component_types.h"
#include "engine/visual/camera.h"
#include "engine/visual/lighting.h"
#include "engine/visual/mesh_filter.h"
#include "engine/visual/shape_renderer.h"
#include "engine/visual/sprite_renderer.h"

namespace engine {

void registerVisualComponents() {
    ComponentTypes::add<ShapeRenderer>();
    ComponentTypes::add<Camera>();
    ComponentTypes::add<DirectionalLight>();
    ComponentTypes::add<SceneLighting>();
    ComponentTypes::add<SpriteRenderer>();
    ComponentTypes::add<MeshFilter>();
    ComponentTypes::add<MeshRenderer>();
}

}  // namespace engine
