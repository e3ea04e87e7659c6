// A delivered load as the player sees it: the points panel over the final camera's view,
// each count's slider filled to the count drawn with seed 7 (time 83 of 100, stunts 82
// of 149, bonus 11 of 49). Skips where no virtual display or OpenGL 3.3 can be had.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_components.h"
#include "engine/serialize/scene_loader.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_components.h"
#include "engine/visual/visual_components.h"
#include "flow/flow_components.h"
#include "gameplay/gameplay_components.h"
#include "levels/level_components.h"
#include "tests/support/player_frame.h"
#include "vehicle/vehicle_components.h"

namespace {

using engine::testing::Pixel;
using engine::testing::pixelAt;

/// The orange of a count slider's fill (dimmed, as the sliders take no touches).
bool sliderFill(Pixel p) {
    return p.r > p.b + 50 && p.r > p.g + 15;
}

TEST(CompletionScreenshotTest, ThePointsPanelShowsTheThreeCounts) {
    // The first truck chosen and placed in the delivery zone; the 5-s delay and the counts
    // (about 4 s) then run.
    const std::string script =
        "frames 1\ntap PlayUI.StartMisssion\ntap PlayUI.ModleSelctionBtn\n"
        "place tag:Player at Endpoint 0 0.7 0\nwait 10\n";
    std::string skip;
    const auto image = engine::testing::playerFrame("GamePlay", 520, skip, script, "--seed 7");
    if (!skip.empty()) GTEST_SKIP() << skip;
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 1280);

    engine::registerUiComponents();
    engine::registerVisualComponents();
    engine::registerPhysicsComponents();
    registerVehicleComponents();
    registerFlowComponents();
    registerGameplayComponents();
    levels::registerLevelComponents();
    engine::Log::setEcho(false);
    engine::Runtime rt;
    rt.scenes().setLoader(engine::SceneLoader(HR_CONTENT_DIR));
    ASSERT_TRUE(rt.scenes().loadSceneNow("GamePlay"));
    struct Row {
        const char* slider;
        float filled;  // the count over the slider's range
    };
    const Row rows[] = {{"TimeSlider", 83.0f / 100.0f},
                        {"StuntsSlider", 82.0f / 149.0f},
                        {"BonusSlider", 11.0f / 49.0f}};
    for (const Row& row : rows) {
        // The panel is hidden in the scene until the counts begin.
        const engine::GameObject* slider =
            rt.scenes().activeScene()->findByPath(std::string("HUD/PointsPanel/") + row.slider);
        ASSERT_NE(slider, nullptr) << row.slider;
        const engine::Rect r = slider->getComponent<engine::RectTransform>()->rectOnCanvas();
        const float y = r.y + r.height * 0.5f;
        const Pixel inside = pixelAt(*image, {r.x + r.width * (row.filled - 0.06f), y});
        const Pixel beyond = pixelAt(*image, {r.x + r.width * (row.filled + 0.06f), y});
        EXPECT_TRUE(sliderFill(inside))
            << row.slider << " filled part: rgb " << inside.r << " " << inside.g << " " << inside.b;
        EXPECT_FALSE(sliderFill(beyond)) << row.slider << " past the count: rgb " << beyond.r << " "
                                         << beyond.g << " " << beyond.b;
    }
    // The panel's dark background around the rows.
    const Pixel panel = pixelAt(*image, {640, 520});
    EXPECT_TRUE(panel.r < 60 && panel.g < 60 && panel.b < 60)
        << "panel: rgb " << panel.r << " " << panel.g << " " << panel.b;
}

}  // namespace
