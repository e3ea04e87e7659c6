/*
 * Checks which camera a scene is drawn from, and that a shipped scene loads with its looks intact.
 * The first test builds small scenes in code, a fresh runtime for each row, and compares the
 * camera picked with the one expected. The second registers the component types, loads the scene
 * from the content directory through the real loader, then reads the resulting components back by
 * object name.
 */
#include "engine/visual/visual_components.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_types.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/serialize/scene_loader.h"
#include "engine/ui/ui_components.h"
#include "engine/visual/camera.h"
#include "engine/visual/lighting.h"
#include "engine/visual/shape_renderer.h"
#include "engine/visual/sprite_renderer.h"

namespace engine {
namespace {

// The three inputs the choice depends on; a camera counts only when both flags are true, and depth
// then ranks those left.
struct CameraRig {
    bool objectActive;
    bool cameraEnabled;
    float depth;
};

TEST(ActiveCameraTest, HighestDepthAmongEnabledCamerasOnShownObjectsWins) {
    struct Case {
        const char* what;
        std::vector<CameraRig> cameras;
        int expected;  // index into cameras, -1 for none
    };
    // The rows without a winner expect null rather than some fallback. In the disabled and hidden
    // rows the skipped camera has the higher depth, 5 against 0, so ignoring a flag would change
    // the answer.
    const Case cases[] = {
        {"no camera", {}, -1},
        {"a single camera", {{true, true, 0}}, 0},
        {"higher depth wins", {{true, true, 0}, {true, true, 2}, {true, true, 1}}, 1},
        {"negative depths compare too", {{true, true, -3}, {true, true, -1}}, 1},
        {"a tie goes to the first in scene order", {{true, true, 1}, {true, true, 1}}, 0},
        {"a disabled camera is skipped", {{true, true, 0}, {true, false, 5}}, 0},
        {"a camera on a hidden object is skipped", {{false, true, 5}, {true, true, 0}}, 1},
        {"every camera off leaves none", {{false, true, 1}, {true, false, 2}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime rt;
        // Filled in creation order, so a position here is the same as a position in the row's
        // camera list. The pointers are not owned and are used only while rt lives.
        std::vector<Camera*> made;
        for (const CameraRig& rig : c.cameras) {
            GameObject& o = rt.createObject("Cam" + std::to_string(made.size()));
            Camera* cam = o.addComponent<Camera>();
            cam->depth = rig.depth;
            cam->setEnabled(rig.cameraEnabled);
            o.setActive(rig.objectActive);
            made.push_back(cam);
        }
        // The sign is tested before the cast, since -1 turned into size_t would be a huge index.
        Camera* expected = c.expected < 0 ? nullptr : made[static_cast<std::size_t>(c.expected)];
        rt.createObject("Ground");  // a scene exists even without cameras
        EXPECT_EQ(activeCamera(*rt.scenes().activeScene()), expected);
    }
}

TEST(VisualComponentsTest, TheShowroomSceneLoadsWithItsLooks) {
    // Registration precedes the load because components are created from their type names.
    registerUiComponents();
    registerVisualComponents();
    registerVisualComponents();  // a second registration changes nothing
    Log::setEcho(false);
    Runtime rt;
    rt.scenes().setLoader(SceneLoader(HR_CONTENT_DIR));
    ASSERT_TRUE(rt.scenes().loadSceneNow("showroom"));
    const Scene& scene = *rt.scenes().activeScene();

    Camera* camera = activeCamera(scene);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->gameObject().name(), "MainCamera");
    EXPECT_FLOAT_EQ(camera->fieldOfView, 55.0f);

    ASSERT_NE(mainLight(scene), nullptr);
    const SceneLighting* lighting = sceneLighting(scene);
    ASSERT_NE(lighting, nullptr);
    EXPECT_TRUE(lighting->fog);
    EXPECT_LT(lighting->fogStart, lighting->fogEnd);

    const ShapeRenderer* terrain = rt.find("Terrain")->getComponent<ShapeRenderer>();
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->shape, ShapeKind::Heightfield);
    // The heights are one flat list cut into rows of `columns`, so a remainder means a broken last
    // row: 12 heights in 4 columns make 3 rows, 13 do not fit.
    EXPECT_EQ(terrain->heights.size() % static_cast<std::size_t>(terrain->columns), 0u);
    // The splat list runs parallel to the heights, one entry for each.
    EXPECT_EQ(terrain->splat.size(), terrain->heights.size());
    EXPECT_EQ(terrain->layerColors.size(), 3u);
    EXPECT_EQ(rt.find("Marker")->getComponent<ShapeRenderer>()->triangles.size(), 3u);
    EXPECT_NE(rt.find("Pickup")->getComponent<SpriteRenderer>(), nullptr);
}

}  // namespace
}  // namespace engine
