/*
 * Keeps one GL texture per Texture2D address. textureFor() checks the picture, uploads it on the
 * first request and marks its entry as used; dropUnused() deletes entries left unmarked and clears
 * the other marks for the next round.
 */
#include "engine/render/gpu_textures.h"

#include <epoxy/gl.h>

namespace engine {

namespace {

unsigned upload(const Texture2D& texture) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // The rows are packed, and setting 1 overrides whatever alignment an earlier upload left in
    // the context.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (texture.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // GL's default minifying filter expects mipmaps, so a texture with only level 0 would
        // count as incomplete without this.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

}  // namespace

GpuTextures::~GpuTextures() {
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.id);
}

unsigned GpuTextures::textureFor(const std::shared_ptr<const Texture2D>& texture) {
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->pixels.size() != static_cast<std::size_t>(texture->width) * texture->height * 4)
        return 0;
    // A new address gets an entry with id 0, which is what triggers the upload below.
    Entry& entry = entries_[texture.get()];
    if (!entry.id) {
        entry.texture = texture;
        entry.id = upload(*texture);
    }
    entry.used = true;
    return entry.id;
}

void GpuTextures::dropUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.used) {
            it->second.used = false;
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.id);
        it = entries_.erase(it);
    }
}

}  // namespace engine
