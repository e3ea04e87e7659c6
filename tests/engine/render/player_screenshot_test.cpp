// Runs the desktop player on a virtual display and checks its picture: the 3D view
// and the UI land where the scene puts them. Skips where no virtual display or no
// OpenGL 3.3 can be had.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/desktop_app.h"
#include "engine/render/png_file.h"
#include "engine/serialize/scene_loader.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_components.h"
#include "engine/visual/visual_components.h"
#include "tests/support/player_frame.h"

namespace engine {
namespace {

using testing::Pixel;
using testing::pixelAt;
using testing::playerFrame;

TEST(PlayerScreenshotTest, ShowroomFrameShowsSkyGroundTruckAndWidgets) {
    std::string skip;
    const auto image = playerFrame("showroom", 5, skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 1280);
    ASSERT_EQ(image->height, 720);

    struct Case {
        const char* what;
        Vec2 at;
        bool (*looks)(Pixel);
    };
    const Case cases[] = {
        {"sky above the horizon", {640, 110}, [](Pixel p) { return p.b > 170 && p.b > p.r + 40; }},
        {"grass at the lower left", {60, 420}, [](Pixel p) { return p.g > p.r && p.g > p.b; }},
        {"the red truck in the middle", {640, 420}, [](Pixel p) { return p.r > p.g + 40; }},
    };
    for (const Case& c : cases) {
        const Pixel p = pixelAt(*image, c.at);
        EXPECT_TRUE(c.looks(p)) << c.what << ": rgb " << p.r << " " << p.g << " " << p.b;
    }

    // The volume slider's fill, where its RectTransform puts it on the canvas (the
    // window is the canvas's size, so canvas units are pixels).
    registerUiComponents();
    registerVisualComponents();
    Log::setEcho(false);
    Runtime rt;
    rt.scenes().setLoader(SceneLoader(HR_CONTENT_DIR));
    ASSERT_TRUE(rt.scenes().loadSceneNow("showroom"));
    const Rect slider = rt.find("Canvas/Volume")->getComponent<RectTransform>()->rectOnCanvas();
    const Pixel fill =
        pixelAt(*image, Vec2(slider.x + slider.width * 0.2f, slider.y + slider.height * 0.5f));
    EXPECT_TRUE(fill.r > 200 && fill.g > 110 && fill.g < 200 && fill.b < 90)
        << "slider fill: rgb " << fill.r << " " << fill.g << " " << fill.b;
    const Pixel beside = pixelAt(*image, Vec2(slider.x - 12.0f, slider.y + slider.height * 0.5f));
    EXPECT_FALSE(beside.r > 200 && beside.g > 110 && beside.g < 200 && beside.b < 90)
        << "the fill spills left of the slider";
}

// The sandbox has no looks of its own: its ground is bare colliders and its truck a
// box collider on ray-cast wheels, seen through the follow camera. The truck
// settles for a second, then drives down the road on full gas; three seconds on,
// the follow camera still has it right ahead.
TEST(PlayerScreenshotTest, SandboxFrameShowsTheTruckFromTheFollowCamera) {
    std::string skip;
    const auto image = playerFrame("sandbox", 200, skip, "wait 1\naxis Vertical 1\nwait 3\n");
    if (!skip.empty()) GTEST_SKIP() << skip;
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 1280);
    struct Case {
        const char* what;
        Vec2 at;
        bool (*looks)(Pixel);
    };
    const Case cases[] = {
        {"sky at the top", {640, 40}, [](Pixel p) { return p.b > 170 && p.b > p.r + 40; }},
        {"the grey road under the camera",
         {640, 650},
         [](Pixel p) { return std::abs(p.r - p.b) < 30 && p.r < 120; }},
        {"grass right of the road",
         {1250, 300},
         [](Pixel p) { return p.g > p.r + 20 && p.g > p.b; }},
        {"the red truck ahead",
         {640, 340},
         [](Pixel p) { return p.r > p.g + 60 && p.r > p.b + 60; }},
        {"a dark tyre at its rear left",
         {606, 388},
         [](Pixel p) { return p.r < 60 && p.g < 60 && p.b < 60; }},
    };
    for (const Case& c : cases) {
        const Pixel p = pixelAt(*image, c.at);
        EXPECT_TRUE(c.looks(p)) << c.what << ": rgb " << p.r << " " << p.g << " " << p.b;
    }
}

}  // namespace
}  // namespace engine
