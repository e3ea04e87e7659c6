// The cross-promotion scene in the desktop player on a virtual display, its pictures
// served from loopback: the served picture shows, upright, where the icon's
// RectTransform puts it, and on the textured quad and the sprite of the 3D view.
// Skips where no virtual display can be had.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_components.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/serialize/scene_loader.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_components.h"
#include "engine/visual/png_codec.h"
#include "engine/visual/visual_components.h"
#include "tests/support/loopback_server.h"
#include "tests/support/player_frame.h"

namespace {

using engine::testing::Pixel;
using engine::testing::pixelAt;

// The served picture: magenta over yellow, so a picture drawn upside down shows.
constexpr Pixel kTop{200, 40, 180};
constexpr Pixel kBottom{230, 210, 40};

std::string servedPicture() {
    engine::Texture2D t;
    t.width = t.height = 128;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const Pixel p = y < 64 ? kTop : kBottom;
            t.pixels.insert(t.pixels.end(),
                            {static_cast<std::uint8_t>(p.r), static_cast<std::uint8_t>(p.g),
                             static_cast<std::uint8_t>(p.b), 255});
        }
    const std::vector<std::uint8_t> png = engine::encodePng(t);
    return std::string(png.begin(), png.end());
}

bool near(Pixel a, Pixel b) {
    return std::abs(a.r - b.r) < 30 && std::abs(a.g - b.g) < 30 && std::abs(a.b - b.b) < 30;
}

TEST(CrossPromoScreenshotTest, TheServedPictureShowsWhereTheIconIs) {
    const std::string picture = servedPicture();
    engine::testing::LoopbackServer server([&picture](httplib::Server& s) {
        s.set_keep_alive_max_count(1);
        // Only the main picture exists, so every icon keeps it.
        s.Get("/moreadicons/com.example.other.png",
              [&picture](const httplib::Request&, httplib::Response& res) {
                  res.set_content(picture, "image/png");
              });
    });
    std::string skip;
    const auto image = engine::testing::playerFrame(
        "crosspromo", 300, skip,
        "crosspromo 1 " + server.url("/moreadicons/com.example.other.png") + "\n",
        "--platform android --icon-server " + server.url("/"));
    if (!skip.empty()) GTEST_SKIP() << skip;
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 1280);

    engine::registerUiComponents();
    engine::registerVisualComponents();
    registerAdComponents();
    engine::Log::setEcho(false);
    engine::Runtime rt;
    rt.scenes().setLoader(engine::SceneLoader(HR_CONTENT_DIR));
    ASSERT_TRUE(rt.scenes().loadSceneNow("crosspromo"));
    const engine::Rect icon =
        rt.find("Canvas/CrossPromoIcon")->getComponent<engine::RectTransform>()->rectOnCanvas();
    const float cx = icon.x + icon.width * 0.5f;

    struct Case {
        const char* what;
        engine::Vec2 at;
        Pixel looks;
    };
    // The quad and the sprite are 2 units tall at 5 units from a 60-degree lens:
    // about 250 pixels, centred 250 pixels left and right of the middle.
    const Case cases[] = {
        {"icon, upper half", {cx, icon.y + icon.height * 0.25f}, kTop},
        {"icon, lower half", {cx, icon.y + icon.height * 0.75f}, kBottom},
        {"quad, upper half", {391, 300}, kTop},
        {"quad, lower half", {391, 420}, kBottom},
        {"sprite, upper half", {889, 300}, kTop},
        {"sprite, lower half", {889, 420}, kBottom},
    };
    for (const Case& c : cases) {
        const Pixel p = pixelAt(*image, c.at);
        EXPECT_TRUE(near(p, c.looks)) << c.what << ": rgb " << p.r << " " << p.g << " " << p.b;
    }
    const Pixel beside = pixelAt(*image, engine::Vec2(icon.x - 12.0f, icon.y + icon.height * 0.5f));
    EXPECT_FALSE(near(beside, kTop) || near(beside, kBottom)) << "the picture spills left";
}

}  // namespace
