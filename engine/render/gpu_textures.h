#pragma once
// The OpenGL copies of the textures the frame draws. A texture is uploaded the first
// time it is asked for and freed once a frame has gone by without it, so pictures
// the game replaces do not pile up on the GPU.
//
// Needs a current OpenGL 3.3 context for its whole life.

#include <memory>
#include <unordered_map>

#include "engine/visual/texture.h"

namespace engine {

class GpuTextures {
public:
    GpuTextures() = default;
    ~GpuTextures();
    GpuTextures(const GpuTextures&) = delete;
    GpuTextures& operator=(const GpuTextures&) = delete;

    /// The GL texture name holding `texture` (0 for an empty one).
    unsigned textureFor(const std::shared_ptr<const Texture2D>& texture);
    /// Frees the textures not asked for since the last call; call once per frame.
    void dropUnused();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        // Held so the address, the key, cannot come back as another texture's.
        std::shared_ptr<const Texture2D> texture;
        unsigned id = 0;
        bool used = false;
    };
    std::unordered_map<const Texture2D*, Entry> entries_;
};

}  // namespace engine
