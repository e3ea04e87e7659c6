#pragma once
// Where the UI canvas sits in the window: scaled as large as fits while keeping its
// shape, centred, with bars on the two sides that are too long (letterboxing). The
// player first widens or heightens the canvas to the window's shape (scaled()), so
// only portrait windows get bars.
// Pointer positions go through the same mapping backwards, so a tap lands on the
// widget drawn under it whatever the window's size.

#include "engine/core/math.h"

namespace engine {

struct CanvasViewport {
    /// Window pixels per canvas unit.
    float scale = 1.0f;
    /// Window pixel of the canvas's top-left corner.
    Vec2 origin{0.0f, 0.0f};
    /// The canvas's size in canvas units.
    Vec2 canvasSize{1280.0f, 720.0f};

    /// Fits a canvas of `canvasSize` units into a window of `windowSize` pixels. A
    /// window or canvas without area gives scale 0 (nothing drawn, nothing hit).
    static CanvasViewport fit(Vec2 windowSize, Vec2 canvasSize);
    /// The canvas of a `reference` design scaled to the window (scaledCanvasSize): a
    /// landscape window is covered edge to edge, a portrait one letterboxed.
    static CanvasViewport scaled(Vec2 windowSize, Vec2 reference);

    Vec2 toWindow(Vec2 canvasPoint) const { return origin + canvasPoint * scale; }
    /// The canvas point under a window pixel; may lie outside the canvas (in a bar).
    Vec2 toCanvas(Vec2 windowPoint) const;
    /// The window pixels the canvas covers: origin and size.
    Vec2 windowSize() const { return canvasSize * scale; }
};

}  // namespace engine
