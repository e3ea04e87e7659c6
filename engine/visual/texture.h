#pragma once
// Pictures the renderer can draw: a texture of RGBA pixels, and sprites that cut a
// rectangle out of one. Both are plain data; only the desktop renderer puts them on
// the GPU, so they load and compare the same in headless runs.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Texture2D {
    int width = 0;
    int height = 0;
    /// Rows from the top, four bytes (R, G, B, A) per pixel.
    std::vector<std::uint8_t> pixels;
    bool mipmaps = false;

    const std::uint8_t* at(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

struct Sprite {
    std::shared_ptr<const Texture2D> texture;
    /// The part of the texture shown, in pixels from its lower left corner.
    Vec2 rectPosition{0.0f};
    Vec2 rectSize{0.0f};
    /// The sprite's origin as a fraction of its rectangle; (0.5, 0.5) is the middle.
    Vec2 pivot{0.5f};
    /// Texture pixels per world unit.
    float pixelsPerUnit = 100.0f;

    /// Width and height in world units.
    Vec2 worldSize() const { return pixelsPerUnit > 0.0f ? rectSize / pixelsPerUnit : Vec2(0.0f); }
    /// The shown rectangle in texture coordinates (0..1, from the lower left).
    Vec2 uvMin() const;
    Vec2 uvMax() const;
};

/// A sprite showing the whole of `texture`.
Sprite wholeTextureSprite(std::shared_ptr<const Texture2D> texture, Vec2 pivot,
                          float pixelsPerUnit);

}  // namespace engine
