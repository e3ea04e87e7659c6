#pragma once
// PNG data to and from textures. Decoding takes bytes from anywhere (a download, a
// cached file), so it checks the picture's size from its header before it sets
// aside any memory for the pixels, and reports every fault as an error.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/visual/texture.h"

namespace engine {

/// The widest and tallest picture decoded unless the caller says otherwise.
inline constexpr int kMaxDecodedPictureSide = 4096;

/// The picture in `bytes` as 8-bit RGBA, or nullopt with `error` set: not a PNG, cut
/// short or damaged, or wider or taller than `maxSide` (refused from the header).
std::optional<Texture2D> decodePng(std::span<const std::uint8_t> bytes, std::string& error,
                                   int maxSide = kMaxDecodedPictureSide);

/// `texture` as PNG data; empty when it has no pixels.
std::vector<std::uint8_t> encodePng(const Texture2D& texture);

}  // namespace engine
