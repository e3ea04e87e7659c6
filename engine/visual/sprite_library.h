#pragma once
// The pictures a running game has made, by name. Images and sprite renderers name
// their sprite, materials their main texture; the renderer looks the names up here
// and draws a plain colour for a name it does not find.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/visual/texture.h"

namespace engine {

class SpriteLibrary {
public:
    /// Adds or replaces the texture called `name`.
    void addTexture(std::string name, std::shared_ptr<const Texture2D> texture);
    /// Adds or replaces the sprite called `name`.
    void addSprite(std::string name, std::shared_ptr<const Sprite> sprite);

    /// nullptr when there is none of that name.
    std::shared_ptr<const Texture2D> texture(std::string_view name) const;
    std::shared_ptr<const Sprite> sprite(std::string_view name) const;

    std::size_t textureCount() const { return textures_.size(); }
    std::size_t spriteCount() const { return sprites_.size(); }

private:
    std::map<std::string, std::shared_ptr<const Texture2D>, std::less<>> textures_;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
};

}  // namespace engine
