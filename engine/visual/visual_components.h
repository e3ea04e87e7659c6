#pragma once
// Makes the visual component types known to scene files. They are plain data, so
// scenes load the same with or without a renderer.

namespace engine {

/// Registers ShapeRenderer, Camera, DirectionalLight, SceneLighting, SpriteRenderer,
/// MeshFilter and MeshRenderer.
/// Calling it again changes nothing.
void registerVisualComponents();

}  // namespace engine
