/*
 * Converts a sprite's pixel rectangle to texture coordinates and builds sprites covering a whole
 * texture.
 */
#include "engine/visual/texture.h"

#include <utility>

namespace engine {

namespace {

Vec2 textureSize(const Sprite& sprite) {
    // A size of 1 x 1 keeps the divisions below away from zero.
    if (!sprite.texture || sprite.texture->width <= 0 || sprite.texture->height <= 0)
        return Vec2(1.0f);
    return Vec2(static_cast<float>(sprite.texture->width),
                static_cast<float>(sprite.texture->height));
}

}  // namespace

Vec2 Sprite::uvMin() const {
    return rectPosition / textureSize(*this);
}

Vec2 Sprite::uvMax() const {
    // A 64 x 32 rectangle at (64, 0) in a 128 x 64 texture ends at (1.0, 0.5).
    return (rectPosition + rectSize) / textureSize(*this);
}

Sprite wholeTextureSprite(std::shared_ptr<const Texture2D> texture, Vec2 pivot,
                          float pixelsPerUnit) {
    Sprite sprite;
    // The size is read before the pointer is moved away below.
    if (texture)
        sprite.rectSize =
            Vec2(static_cast<float>(texture->width), static_cast<float>(texture->height));
    sprite.texture = std::move(texture);
    sprite.pivot = pivot;
    sprite.pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

}  // namespace engine
