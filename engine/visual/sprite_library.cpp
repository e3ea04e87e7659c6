/*
 * Keeps shared textures and sprites in two separate maps, so one of each may have the same name.
 * Replacing an entry leaves the old picture alive for whoever still holds its pointer.
 */
#include "engine/visual/sprite_library.h"

#include <utility>

namespace engine {

namespace {

template <class Map>
typename Map::mapped_type lookUp(const Map& map, std::string_view name) {
    // The maps' `std::less<>` lets a string_view be searched for without building a string.
    const auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

}  // namespace

void SpriteLibrary::addTexture(std::string name, std::shared_ptr<const Texture2D> texture) {
    textures_[std::move(name)] = std::move(texture);
}

void SpriteLibrary::addSprite(std::string name, std::shared_ptr<const Sprite> sprite) {
    sprites_[std::move(name)] = std::move(sprite);
}

std::shared_ptr<const Texture2D> SpriteLibrary::texture(std::string_view name) const {
    return lookUp(textures_, name);
}

std::shared_ptr<const Sprite> SpriteLibrary::sprite(std::string_view name) const {
    return lookUp(sprites_, name);
}

}  // namespace engine
