// PNG data from outside (downloads, cached files) decoded into textures: every fault
// is an error, and oversized pictures are refused from their header.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/visual/png_codec.h"

namespace engine {
namespace {

Texture2D checkerboard(int width, int height) {
    Texture2D t;
    t.width = width;
    t.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Neighbours differ in red, and green grows by 40 a column, so a shifted or mirrored
            // row shows up. The cast wraps modulo 256: column 7 gives 280, stored as 24.
            const std::uint8_t v = (x + y) % 2 ? 255 : 0;
            t.pixels.insert(t.pixels.end(), {v, static_cast<std::uint8_t>(x * 40), 90, 255});
        }
    return t;
}

std::vector<std::uint8_t> fixture(const char* name) {
    std::ifstream in(std::filesystem::path(HR_TEST_FIXTURES) / "crosspromo" / name,
                     std::ios::binary);
    // A file that cannot be opened yields an empty vector rather than an error; the case using it
    // then fails on its message, as empty data is reported as "not a PNG".
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngCodecTest, EncodedPicturesDecodeToTheSamePixels) {
    // Unequal sides make swapped width and height visible; 5 x 3 in four channels is 60 bytes.
    const Texture2D original = checkerboard(5, 3);
    std::string error;
    const auto decoded = decodePng(encodePng(original), error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width, 5);
    EXPECT_EQ(decoded->height, 3);
    EXPECT_EQ(decoded->pixels, original.pixels);
    EXPECT_FALSE(decoded->mipmaps);
}

TEST(PngCodecTest, DataThatIsNoWholePictureIsAnError) {
    const std::vector<std::uint8_t> good = encodePng(checkerboard(16, 16));
    const std::string html = "<html><body>Not found</body></html>";
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* errorPart;
    };
    // Each row gets further into the decoder than the ones before it could. The first 8 bytes are
    // the PNG signature, so that row passes the "not a PNG" test and stops at the missing header;
    // half a file keeps its header and breaks later. The huge header must be refused by its
    // numbers, as 100000 x 100000 RGBA pixels would take 40 GB.
    const Case cases[] = {
        {"nothing", {}, "not a PNG"},
        {"an HTML page", {html.begin(), html.end()}, "not a PNG"},
        {"the signature alone", {good.begin(), good.begin() + 8}, "header"},
        {"cut in its pixel data", {good.begin(), good.begin() + good.size() / 2}, "damaged"},
        {"a header claiming 100000 x 100000", fixture("huge_header.png"), "100000 x 100000"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(decodePng(c.bytes, error)) << c.what;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.what << ": " << error;
    }
}

TEST(PngCodecTest, TheSideLimitHoldsInEachDirection) {
    struct Case {
        int width, height;
        bool accepted;
    };
    // The pairs sit on either side of the default limit, 4096. The other side is 1, so even the
    // refused pictures hold only 4097 pixels and it is the side, not the area, that decides.
    const Case cases[] = {{4096, 1, true}, {1, 4096, true}, {4097, 1, false}, {1, 4097, false}};
    for (const Case& c : cases) {
        std::string error;
        const auto decoded = decodePng(encodePng(checkerboard(c.width, c.height)), error);
        EXPECT_EQ(decoded.has_value(), c.accepted) << c.width << " x " << c.height << error;
    }
    std::string error;
    // The last argument replaces the default limit: 9 is over 8, though far below 4096.
    EXPECT_FALSE(decodePng(encodePng(checkerboard(9, 9)), error, 8));
}

}  // namespace
}  // namespace engine
