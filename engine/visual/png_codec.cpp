/*
 * Converts between PNG bytes and 8-bit RGBA textures through libpng's simplified API. Decoding
 * goes in stages, signature, header, size limit, then pixels, and a failing stage returns at once
 * with its message in `error`, so the pixel buffer is allocated only for a header within the
 * limits. Encoding checks the texture, asks libpng for a buffer length, then writes into a buffer
 * of that length.
 */
#include "engine/visual/png_codec.h"

#include <png.h>

#include <cstring>

namespace engine {

namespace {

/// A png_image that frees what libpng holds for it however the read ends.
struct PngReader {
    png_image image;
    PngReader() {
        // libpng needs a zeroed struct with `version` set before its first call.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
    }
    ~PngReader() { png_image_free(&image); }
    // A copy would share the libpng state, and both destructors would free it.
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
};

}  // namespace

std::optional<Texture2D> decodePng(std::span<const std::uint8_t> bytes, std::string& error,
                                   int maxSide) {
    // The length test comes first because the signature check reads eight bytes.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        error = "not a PNG picture";
        return std::nullopt;
    }
    PngReader reader;
    png_image& png = reader.image;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        error = std::string("unreadable PNG header: ") + png.message;
        return std::nullopt;
    }
    if (png.width == 0 || png.height == 0 || png.width > static_cast<png_uint_32>(maxSide) ||
        png.height > static_cast<png_uint_32>(maxSide)) {
        error = "PNG picture of " + std::to_string(png.width) + " x " + std::to_string(png.height) +
                " pixels; at most " + std::to_string(maxSide) + " x " + std::to_string(maxSide) +
                " are accepted";
        return std::nullopt;
    }
    // PNG_IMAGE_SIZE depends on the format, so it is set first: 2 x 3 pixels then need 24 bytes.
    png.format = PNG_FORMAT_RGBA;
    Texture2D texture;
    texture.width = static_cast<int>(png.width);
    texture.height = static_cast<int>(png.height);
    texture.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, texture.pixels.data(), 0, nullptr)) {
        error = std::string("damaged PNG picture: ") + png.message;
        return std::nullopt;
    }
    return texture;
}

std::vector<std::uint8_t> encodePng(const Texture2D& texture) {
    if (texture.width <= 0 || texture.height <= 0 ||
        texture.pixels.size() != static_cast<std::size_t>(texture.width) * texture.height * 4)
        return {};
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(texture.width);
    png.height = static_cast<png_uint_32>(texture.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer, this call only works out `size`.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, texture.pixels.data(), 0, nullptr))
        return {};
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, texture.pixels.data(), 0, nullptr))
        return {};
    // The second call leaves the written length in `size`.
    bytes.resize(size);
    return bytes;
}

}  // namespace engine
