/*
 * Has the player render a frame after a short script and judges it by how much of the picture
 * falls into loose colour classes, not by comparing it with a stored image. driving() writes the
 * script, playerFrame() runs it and hands back an image or a reason to skip, and shareOf() does
 * the counting.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/player_frame.h"

namespace {

using engine::testing::Pixel;
using engine::testing::pixelAt;

// Fractions from 0 to 1 of the sampled pixels. Each class is tested on its own, so they need not
// add up to 1.
struct Share {
    float road = 0;    // asphalt grey
    float truck = 0;   // the first truck's red
    float sky = 0;     // the blue of the sky
    float valley = 0;  // the valley floor far below, greener than the haze
};

/// What part of the picture is road, truck and sky.
Share shareOf(const engine::RgbaImage& image) {
    Share share;
    int count = 0;
    // Every fourth pixel both ways, one in sixteen, is enough for shares.
    for (int y = 0; y < image.height; y += 4) {
        for (int x = 0; x < image.width; x += 4) {
            const Pixel p = pixelAt(image, {x, y});
            ++count;
            const int hi = std::max({p.r, p.g, p.b});
            const int lo = std::min({p.r, p.g, p.b});
            // Grey means channels close together: (90, 95, 100) has a spread of 10 and counts,
            // while near-black and bright greys are left out.
            if (hi - lo < 22 && hi > 25 && hi < 150) share.road += 1;
            if (p.r > 120 && p.r > 2 * p.g && p.r > 2 * p.b) share.truck += 1;
            if (p.b > p.r + 25 && p.b > 120) share.sky += 1;
            if (y > image.height / 2 && p.g > p.b + 4 && p.g > p.r) share.valley += 1;
        }
    }
    share.road /= static_cast<float>(count);
    share.truck /= static_cast<float>(count);
    share.sky /= static_cast<float>(count);
    share.valley /= static_cast<float>(count);
    return share;
}

/// Level 7 chosen, the first truck on its way: the autopilot drives.
std::string driving(const std::string& then) {
    // The level is stored before the scene loads, and a frame passes before the first tap. The
    // caller's lines follow directly, so they must end their own lines.
    return "store int level_number 7\nscene GamePlay\nframes 1\ntap PlayUI.StartMisssion\n"
           "tap PlayUI.ModleSelctionBtn\n" +
           then;
}

TEST(LevelScreenshotTest, TheFollowCameraShowsTheRouteTheSceneryBelowAndTheTruck) {
    std::string skip;
    const auto image =
        engine::testing::playerFrame("GUI", 330, skip, driving("autopilot on\nwait 6\n"));
    // Checked before the image, so a run that gives a reason to skip is not reported as a failure.
    if (!skip.empty()) GTEST_SKIP() << skip;
    ASSERT_TRUE(image);
    const Share share = shareOf(*image);
    EXPECT_GT(share.road, 0.04f) << "the road";
    EXPECT_GT(share.truck, 0.003f) << "the truck";
    EXPECT_GT(share.sky, 0.1f) << "the sky";
    EXPECT_GT(share.valley, 0.02f) << "the scenery below";
}

TEST(LevelScreenshotTest, AStuntViewpointShowsTheJump) {
    std::string skip;
    const auto image = engine::testing::playerFrame(
        "GUI", 180, skip,
        driving("place tag:Player at Levels/Level7/StuntStart 0 0.07 0\nframes 2\nwait 1.2\n"));
    if (!skip.empty()) GTEST_SKIP() << skip;
    ASSERT_TRUE(image);
    // The truck is not measured in this view, and less road is asked for than in the follow view.
    const Share share = shareOf(*image);
    EXPECT_GT(share.road, 0.01f) << "the road";
    EXPECT_GT(share.sky, 0.1f) << "the sky";
}

}  // namespace
