#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

RectTransform& place(GameObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position,
                     Vec2 size) {
    auto* rt = object.addComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return *rt;
}

std::string show(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
           ", " + std::to_string(r.height) + ")";
}

TEST(UiRectTransformTest, ChildRectsFollowTheirAnchorsInsideTheParent) {
    Runtime rt;
    GameObject& canvas = rt.createObject("Canvas");
    canvas.addComponent<Canvas>();
    // A panel inset 20 units from every edge of the 1280 x 720 canvas: (20, 20, 1240, 680).
    GameObject& panel = rt.createObject("Panel", &canvas.transform());
    place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});

    // Canvas y runs down: anchor (0, 0) is the top-left corner, (1, 1) the bottom-right.
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;
    } cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {590, 335, 100, 50}},
        {"centred, moved down",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 30},
         {100, 50},
         {590, 365, 100, 50}},
        {"top-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 5}, {100, 50}, {30, 25, 100, 50}},
        {"bottom-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 50},
         {1150, 640, 100, 50}},
        {"bar stretched along the bottom",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {0, 60},
         {20, 640, 1240, 60}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {30, 30, 1220, 660}},
        {"stretched, pivot off centre and moved",
         {0, 0},
         {1, 1},
         {0, 0},
         {5, 5},
         {-20, -20},
         {25, 25, 1220, 660}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& child = rt.createObject(c.what, &panel.transform());
        const Rect r =
            place(child, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size).rectOnCanvas();
        EXPECT_EQ(r, c.expected) << show(r);
    }
}

TEST(UiRectTransformTest, TheLayoutParentIsTheNearestUiAncestorOrTheWholeCanvas) {
    Runtime rt;
    const Vec2 centre(0.5f, 0.5f);

    // A root Canvas spans the canvas whatever its own RectTransform says.
    GameObject& canvas = rt.createObject("Canvas");
    canvas.addComponent<Canvas>();
    place(canvas, centre, centre, centre, {999, 999}, {1, 1});
    EXPECT_EQ(canvas.getComponent<RectTransform>()->rectOnCanvas(), (Rect{0, 0, 1280, 720}));

    // A plain grouping object in between takes no part in layout.
    GameObject& group = rt.createObject("Group", &canvas.transform());
    GameObject& badge = rt.createObject("Badge", &group.transform());
    EXPECT_EQ(place(badge, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {64, 32}).rectOnCanvas(),
              (Rect{1216, 0, 64, 32}));

    // Without any UI ancestor a widget is laid out on the whole reference canvas.
    GameObject& loose = rt.createObject("Loose");
    const RectTransform& looseRect = place(loose, centre, centre, centre, {0, 0}, {100, 100});
    EXPECT_EQ(looseRect.rectOnCanvas(), (Rect{590, 310, 100, 100}));

    // Edges: the top-left edges are inside, the bottom-right ones are not.
    EXPECT_TRUE(looseRect.contains({590, 310}));
    EXPECT_TRUE(looseRect.contains({689.9f, 409.9f}));
    EXPECT_FALSE(looseRect.contains({690, 350}));
    EXPECT_FALSE(looseRect.contains({640, 410}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The canvas widens or heightens with the screen, so anchors hold on every shape: a
// control pinned to a corner stays in it, one in the middle stays there, and nothing
// is stretched. Pixels per unit are the same in both directions.
TEST(UiRectTransformTest, TheCanvasTakesTheScreensShapeAndAnchorsHoldOnIt) {
    struct Case {
        float width, height;
    };
    const Case screens[] = {{800, 600}, {1280, 720}, {1920, 1080}, {2560, 1080}, {1280, 800}};
    for (const Case& s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        Runtime rt;
        rt.settings().setScreenSize(s.width, s.height);
        GameObject& canvas = rt.createObject("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& gas = rt.createObject("Gas", &canvas.transform());
        place(gas, {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {120, 160});
        GameObject& title = rt.createObject("Title", &canvas.transform());
        place(title, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 10}, {400, 60});

        const Rect whole = canvasRectOf(canvas);
        EXPECT_NEAR(whole.width / whole.height, s.width / s.height, 1e-4f);
        // Halfway between matching the width and the height: the geometric mean.
        const float scale = std::sqrt((s.width / 1280.0f) * (s.height / 720.0f));
        EXPECT_NEAR(whole.width, s.width / scale, 1e-2f);
        const Rect g = gas.getComponent<RectTransform>()->rectOnCanvas();
        EXPECT_NEAR(g.x + g.width, whole.width - 20.0f, 1e-3f);
        EXPECT_NEAR(g.y + g.height, whole.height - 20.0f, 1e-3f);
        EXPECT_FLOAT_EQ(g.width, 120.0f);
        const Rect t = title.getComponent<RectTransform>()->rectOnCanvas();
        EXPECT_NEAR(t.x + t.width * 0.5f, whole.width * 0.5f, 1e-3f);
    }
}

TEST(UiRectTransformTest, APortraitScreenKeepsTheLandscapeCanvas) {
    Runtime rt;
    rt.settings().setScreenSize(720, 1280);
    GameObject& canvas = rt.createObject("Canvas");
    canvas.addComponent<Canvas>();
    EXPECT_EQ(canvasRectOf(canvas), (Rect{0, 0, 1280, 720}));
}

}  // namespace
}  // namespace engine
