#pragma once
// Draws the UI widgets of a scene into a Dear ImGui draw list, in the order
// uiDrawOrder gives, on the reference canvas mapped into the window by a
// CanvasViewport. It reads the widget model only; pointers reach the widgets
// through the PointerRouter, never through ImGui.

#include <functional>
#include <optional>
#include <string_view>

#include "engine/render/canvas_viewport.h"

struct ImDrawList;
struct ImFont;

namespace engine {

class GameObject;
class Scene;

/// Where a widget is drawn this frame, in canvas units, and how opaque: its layout
/// rectangle moved and scaled by the Transform scale, Animator pose and Animation
/// pulse of itself and of each ancestor (each about its own pivot).
struct DrawnRect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    float alpha = 1.0f;
    /// The combined scale, for text size.
    float scale = 1.0f;
};
DrawnRect drawnRectOf(const GameObject& object);

/// The GPU picture of an image's sprite: its GL texture and the part of it shown, in
/// texture coordinates from the top left.
struct SpritePicture {
    unsigned glTexture = 0;
    Vec2 uvTopLeft{0.0f};
    Vec2 uvBottomRight{1.0f};
};
/// Finds the picture of a sprite by name; nullopt (or no finder) draws the plain colour.
using SpritePictures = std::function<std::optional<SpritePicture>(std::string_view sprite)>;

void paintUi(const Scene& scene, const CanvasViewport& viewport, ImDrawList& drawList, ImFont* font,
             const SpritePictures& pictures = {});

}  // namespace engine
