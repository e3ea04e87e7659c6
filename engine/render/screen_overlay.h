#pragma once
// Things drawn over the game's own UI by layers above the engine (the ad network's
// placeholders): plain rectangles and labels in canvas units, with the first say
// on pointer presses. The engine draws them without knowing what they are.

#include <functional>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class OverlayCanvas {
public:
    virtual ~OverlayCanvas() = default;
    virtual void fillRect(const Rect& rect, Vec4 color) = 0;
    /// Centred in `rect`; `size` in canvas units.
    virtual void label(const Rect& rect, std::string_view text, float size, Vec4 color) = 0;
    /// The canvas's size in canvas units: 1280 x 720 widened or heightened to the
    /// window's shape.
    virtual Vec2 size() const = 0;
};

struct ScreenOverlay {
    /// Called every frame after the game's UI.
    std::function<void(OverlayCanvas&)> paint;
    /// A pointer went down at this canvas point; true keeps it from the game's UI.
    std::function<bool(Vec2 canvasPoint)> press;
};

}  // namespace engine
