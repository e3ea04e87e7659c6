/*
 * Checks how a fixed-size canvas is placed in a window of another size, and how window points map
 * back to it. `fit` keeps the canvas's shape and centres it between bars, while `scaled` lets the
 * canvas size change so that landscape windows are filled edge to edge. Both give a scale and an
 * origin, which `toWindow` and `toCanvas` apply in opposite directions.
 */
#include "engine/render/canvas_viewport.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(CanvasViewportTest, FitsTheCanvasWithBarsOnTheLongSides) {
    const Vec2 canvas(1280, 720);
    struct Case {
        const char* what;
        Vec2 window;
        float scale;
        Vec2 origin;
    };
    // The smaller of the two side ratios is the scale, and half of what is left over is the
    // origin. For 720x1280 that is min(720/1280, 1280/720) = 0.5625; the canvas is then 405 high
    // and starts at (1280 - 405) / 2 = 437.5.
    const Case cases[] = {
        {"same size", {1280, 720}, 1.0f, {0, 0}},
        {"same shape, bigger", {1920, 1080}, 1.5f, {0, 0}},
        {"wider: bars left and right", {1600, 720}, 1.0f, {160, 0}},
        {"taller: bars above and below", {1280, 1024}, 1.0f, {0, 152}},
        {"portrait phone", {720, 1280}, 0.5625f, {0, 437.5f}},
        {"small and wide", {640, 200}, 200.0f / 720.0f, {(640 - 1280 * 200.0f / 720.0f) / 2, 0}},
        {"no area", {0, 720}, 0.0f, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CanvasViewport v = CanvasViewport::fit(c.window, canvas);
        EXPECT_NEAR(v.scale, c.scale, 1e-5f);
        EXPECT_NEAR(v.origin.x, c.origin.x, 1e-3f);
        EXPECT_NEAR(v.origin.y, c.origin.y, 1e-3f);
        // A window without area has scale 0, and the checks on touching its sides do not apply.
        if (v.scale > 0.0f) {
            // The canvas touches the window on two opposite sides and stays inside it.
            const Vec2 size = v.windowSize();
            EXPECT_TRUE(std::abs(size.x - c.window.x) < 1e-3f ||
                        std::abs(size.y - c.window.y) < 1e-3f);
            EXPECT_LE(v.origin.x + size.x, c.window.x + 1e-3f);
            EXPECT_LE(v.origin.y + size.y, c.window.y + 1e-3f);
        }
    }
}

TEST(CanvasViewportTest, PointersMapBackToTheCanvasPointDrawnUnderThem) {
    // The scale is min(1.25, 1.389) = 1.25, so the canvas is drawn 1600x900 with bars of 50 above
    // and below. A click at y = 10 therefore maps to (10 - 50) / 1.25 = -32.
    const CanvasViewport v = CanvasViewport::fit(Vec2(1600, 1000), Vec2(1280, 720));
    for (const Vec2 p : {Vec2(0, 0), Vec2(1280, 720), Vec2(640, 360), Vec2(17.5f, 700)}) {
        const Vec2 back = v.toCanvas(v.toWindow(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
    // A click in the bar above the canvas is above its top edge, where no widget is.
    EXPECT_LT(v.toCanvas(Vec2(800, 10)).y, 0.0f);
    // A collapsed window hits nothing.
    EXPECT_LT(CanvasViewport::fit(Vec2(0, 0), Vec2(1280, 720)).toCanvas(Vec2(0, 0)).x, -1.0e6f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(CanvasViewportTest, ScaledCanvasesCoverLandscapeWindowsAndLetterboxPortraitOnes) {
    const Vec2 reference(1280, 720);
    const Vec2 windows[] = {{800, 600}, {1280, 720}, {1920, 1080}, {2560, 1080}, {1440, 900}};
    for (const Vec2 w : windows) {
        SCOPED_TRACE(std::to_string(w.x) + "x" + std::to_string(w.y));
        // No bars are allowed here: the origin is zero and the scaled canvas equals the window.
        // The canvas size differs with the window's shape, so the points below come from
        // `v.canvasSize`, not from the reference.
        const CanvasViewport v = CanvasViewport::scaled(w, reference);
        EXPECT_NEAR(v.origin.x, 0.0f, 1e-3f);
        EXPECT_NEAR(v.origin.y, 0.0f, 1e-3f);
        EXPECT_NEAR(v.windowSize().x, w.x, 1e-2f);
        EXPECT_NEAR(v.windowSize().y, w.y, 1e-2f);
        // A click lands on the canvas point drawn under it, corners included.
        for (const Vec2 p : {Vec2(0, 0), v.canvasSize, v.canvasSize * 0.5f}) {
            const Vec2 back = v.toCanvas(v.toWindow(p));
            EXPECT_NEAR(back.x, p.x, 1e-3f);
            EXPECT_NEAR(back.y, p.y, 1e-3f);
        }
    }
    // A portrait window keeps the reference canvas and gets the same bars as `fit` gives it.
    const CanvasViewport portrait = CanvasViewport::scaled(Vec2(720, 1280), reference);
    EXPECT_EQ(portrait.canvasSize, reference);
    EXPECT_NEAR(portrait.origin.y, 437.5f, 1e-3f);
}

}  // namespace
}  // namespace engine
