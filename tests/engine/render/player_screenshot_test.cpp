// Runs the desktop player on a virtual display and checks its picture: the 3D view
// and the UI land where the scene puts them. Skips where no virtual display or no
// OpenGL 3.3 can be had.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_components.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_components.h"
#include "engine/render/desktop_app.h"
#include "engine/render/png_file.h"
#include "engine/serialize/scene_loader.h"
#include "engine/ui/animator.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "engine/visual/visual_components.h"
#include "flow/flow_components.h"
#include "gameplay/gameplay_components.h"
#include "levels/level_components.h"
#include "tests/support/player_frame.h"
#include "vehicle/vehicle_components.h"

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

// The sandbox's ground is bare colliders with painted markings, its truck a box
// collider on ray-cast wheels with a truck's looks, seen through the follow camera.
// The truck settles for a second, then drives down the road on full gas; three
// seconds on, the follow camera still has it right ahead.
TEST(PlayerScreenshotTest, SandboxFrameShowsTheTruckFromTheFollowCamera) {
    std::string skip;
    const auto image = playerFrame("sandbox", 200, skip,
                                   "wait 1\naxis Vertical 1\nwait 3\n"
                                   // The script's gas reaches the truck in the window too.
                                   "expect field Truck VHX_CarControllerV3.speed > 20\n");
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
        {"the grey road beside the camera",
         {400, 650},
         [](Pixel p) { return std::abs(p.r - p.b) < 30 && p.r < 120 && p.r > 50; }},
        {"the yellow centre line",
         {622, 650},
         [](Pixel p) { return p.r > 200 && p.g > 160 && p.b < 100; }},
        {"grass right of the road",
         {1250, 300},
         [](Pixel p) { return p.g > p.r + 20 && p.g > p.b; }},
        {"the red cab ahead", {640, 300}, [](Pixel p) { return p.r > p.g + 60 && p.r > p.b + 60; }},
        {"a dark tyre at its rear left",
         {592, 400},
         [](Pixel p) { return p.r < 60 && p.g < 60 && p.b < 60; }},
        {"its shadow behind it, darker than the road",
         {640, 425},
         [](Pixel p) { return p.r < 62 && std::abs(p.r - p.b) < 20; }},
    };
    for (const Case& c : cases) {
        const Pixel p = pixelAt(*image, c.at);
        EXPECT_TRUE(c.looks(p)) << c.what << ": rgb " << p.r << " " << p.g << " " << p.b;
    }
}

// ---- the game's own screens ---------------------------------------------------------------

/// Whether something was drawn across `r` that stands out from its background: text
/// strokes, in another colour than most of the rectangle.
int strokesIn(const RgbaImage& image, const Rect& r) {
    std::vector<int> channel[3];
    const int x0 = std::max(0, static_cast<int>(r.x)), y0 = std::max(0, static_cast<int>(r.y));
    const int x1 = std::min(image.width, static_cast<int>(r.x + r.width));
    const int y1 = std::min(image.height, static_cast<int>(r.y + r.height));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c) channel[c].push_back(image.at(x, y)[c]);
    if (channel[0].empty()) return 0;
    int background[3];
    for (int c = 0; c < 3; ++c) {
        std::vector<int> sorted = channel[c];
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        background[c] = sorted[sorted.size() / 2];
    }
    int strokes = 0;
    for (std::size_t i = 0; i < channel[0].size(); ++i) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d += std::abs(channel[c][i] - background[c]);
        if (d > 90) ++strokes;
    }
    return strokes;
}

/// Whether an animator above the object (or on it) is running: such a widget may be
/// faded out on purpose (the closed control panel).
bool underRunningAnimator(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const auto* a = t->gameObject().getComponent<Animator>(); a && a->enabled())
            return true;
    return false;
}

struct GameScreen {
    const char* what;
    const char* scene;
    const char* script;
    int frames;
    std::vector<std::string> shown;  ///< what the script shows, for the layout copy below
    std::vector<std::string> hidden;
};

// Every label on these screens is drawn legibly where its widget lies: the menu, the
// first level-map page, the garage on a locked truck and the pause dialog.
TEST(PlayerScreenshotTest, GameScreensDrawEveryLabel) {
    const GameScreen screens[] = {
        {"menu", "GUI", "frames 3\n", 5, {}, {}},
        {"level map",
         "GUI",
         "store int compare 1\nscene GUI\nframes 2\ntap GUIs.OnPlay\nframes 2\n",
         6,
         {"Menu/LevelMap", "Menu/LevelPage1"},
         {"Menu/MainPanel"}},
        {"garage",
         "GamePlay",
         "frames 2\ntap PlayUI.StartMisssion\ntap PlayUI.NextModleBtn\nframes 10\n",
         14,
         {"HUD/CarSelectionPanel/Buy", "HUD/CarSelectionPanel/Lock"},
         {"HUD/CarSelectionPanel/Select"}},
        {"pause dialog",
         "GamePlay",
         "frames 2\ntap PlayUI.StartMisssion\ntap PlayUI.ModleSelctionBtn\ntap PlayUI.OnPause\n"
         "frames 2\n",
         6,
         {"HUD/PausePanel"},
         {"HUD/CarSelectionPanel"}},
    };
    registerUiComponents();
    registerVisualComponents();
    registerPhysicsComponents();
    registerVehicleComponents();
    registerAdComponents();
    registerFlowComponents();
    registerGameplayComponents();
    levels::registerLevelComponents();
    Log::setEcho(false);
    for (const GameScreen& screen : screens) {
        SCOPED_TRACE(screen.what);
        std::string skip;
        const auto image = playerFrame(screen.scene, screen.frames, skip, screen.script);
        if (!skip.empty()) GTEST_SKIP() << skip;
        ASSERT_TRUE(image);
        // The same screen laid out without running it: the scene as built, with what the
        // script switched.
        Runtime rt;
        rt.scenes().setLoader(SceneLoader(HR_CONTENT_DIR));
        ASSERT_TRUE(rt.scenes().loadSceneNow(screen.scene));
        Scene& scene = *rt.scenes().activeScene();
        for (const std::string& path : screen.shown) scene.findByPath(path)->setActive(true);
        for (const std::string& path : screen.hidden) scene.findByPath(path)->setActive(false);
        int labels = 0;
        for (const auto& object : scene.objects()) {
            const Text* text = object->getComponent<Text>();
            if (!text || text->text.empty() || !object->activeInHierarchy() ||
                underRunningAnimator(*object))
                continue;
            ++labels;
            const Rect r = canvasRectOf(*object);
            EXPECT_GT(strokesIn(*image, r), 40)
                << "no label drawn for '" << object->path() << "' (\"" << text->text << "\")";
        }
        EXPECT_GT(labels, 3);
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

/// Runs the player under a virtual display with its config folder in `config`;
/// the exit code, or nullopt where no window can be had.
std::optional<int> runWindowed(const std::filesystem::path& config, const std::string& script,
                               std::string& output, const std::string& scene = "sandbox") {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) return std::nullopt;
    std::ofstream(config / "run.hrs") << script;
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 XDG_CONFIG_HOME='" + config.string() +
                                "' xvfb-run -a -s '-screen 0 1280x720x24' '" +
                                std::string(HR_HAULROAD_EXE) + "' --quiet --scene " + scene +
                                " --windowed 1280x720 --data-dir '" + config.string() +
                                "' --script '" + (config / "run.hrs").string() + "' > '" +
                                (config / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(config / "out.txt");
    output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == kNoDisplay || output.find("cannot open a window") != std::string::npos)
        return std::nullopt;
    return code;
}

// The player picks the touch controls in game: the settings file keeps that, and
// the next start comes up with the on-screen pedals shown. A settings file that
// cannot be read is kept beside the new one.
TEST(PlayerSettingsTest, TheControlModePickedInGameIsKeptForTheNextStart) {
    const std::filesystem::path config = std::filesystem::temp_directory_path() /
                                         ("hr_player_settings_" + std::to_string(::getpid()));
    std::filesystem::create_directories(config / "haulroad");
    std::ofstream(config / "haulroad" / "settings.json") << "{ not json";
    std::string output;
    const auto first = runWindowed(config,
                                   "frames 2\nexpect active DrivingControls/Gas == false\n"
                                   "click DrivingControls/UseTouch\nframes 3\n",
                                   output);
    if (!first) {
        std::filesystem::remove_all(config);
        GTEST_SKIP() << "no window could be opened on the virtual display";
    }
    EXPECT_EQ(*first, 0) << output;
    std::ifstream saved(config / "haulroad" / "settings.json");
    const std::string text((std::istreambuf_iterator<char>(saved)),
                           std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"mobile\""), std::string::npos) << text;
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(config / "haulroad"))
        aside += entry.path().filename().string().starts_with("settings.json.bad-") ? 1 : 0;
    EXPECT_EQ(aside, 1);

    const auto second =
        runWindowed(config, "frames 3\nexpect active DrivingControls/Gas == true\n", output);
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, 0) << output;
    std::filesystem::remove_all(config);
}

// The window loses focus in a level (the event goes through the window's own
// queue): the HUD's pause dialog opens and time all but stops; Esc closes it.
TEST(PlayerWindowTest, LosingFocusInALevelOpensThePauseDialog) {
    const std::filesystem::path config =
        std::filesystem::temp_directory_path() / ("hr_player_focus_" + std::to_string(::getpid()));
    std::filesystem::create_directories(config);
    std::string output;
    const auto code =
        runWindowed(config,
                    "frames 1\ntap PlayUI.StartMisssion\ntap PlayUI.ModleSelctionBtn\n"
                    "frames 2\nexpect timescale == 1\n"
                    "window focus-lost\nframes 2\n"
                    "expect timescale ~= 0.0001\n"
                    "expect active HUD/PausePanel == true\n"
                    "window escape\nframes 2\n"
                    "expect timescale == 1\n"
                    "expect active HUD/PausePanel == false\n",
                    output, "GamePlay");
    std::filesystem::remove_all(config);
    if (!code) GTEST_SKIP() << "no window could be opened on the virtual display";
    EXPECT_EQ(*code, 0) << output;
}

}  // namespace
}  // namespace engine
