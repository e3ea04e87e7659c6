#pragma once
// PNG files of RGBA pixels, for screenshots and the checks that read them back.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct RgbaImage {
    int width = 0;
    int height = 0;
    /// Rows from the top, four bytes per pixel.
    std::vector<std::uint8_t> pixels;

    const std::uint8_t* at(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

/// Writes `image`; false with `error` set when the file cannot be written.
bool writePng(const std::filesystem::path& path, const RgbaImage& image, std::string& error);
/// Reads any PNG as 8-bit RGBA; nullopt with `error` set when it is unreadable.
std::optional<RgbaImage> readPng(const std::filesystem::path& path, std::string& error);

}  // namespace engine
