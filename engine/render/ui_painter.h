#pragma once
// Draws the UI widgets of a scene into a Dear ImGui draw list, in the order
// uiDrawOrder gives, on the reference canvas mapped into the window by a
// CanvasViewport. It reads the widget model only; pointers reach the widgets
// through the PointerRouter, never through ImGui.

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

void paintUi(const Scene& scene, const CanvasViewport& viewport, ImDrawList& drawList,
             ImFont* font);

}  // namespace engine
