#include "flow/play_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/store.h"
#include "engine/ui/animator.h"
#include "levels/level_library.h"
#include "levels/route.h"
#include "tests/flow/flow_rig.h"

namespace flow::testing {
namespace {

using engine::Vec3;
using PlayUITest = FlowRig;

void expectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_LT(glm::length(actual - expected), 1e-3f)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

float yawOf(const engine::GameObject& o) {
    return engine::eulerFromQuat(o.transform().rotation()).y;
}

// Each level shows its own content and puts the end point in its place; levels 5 and 9
// share one; 12 and 14 move the boundary; a number that is no level places nothing and
// the rest of the start still runs.
TEST_F(PlayUITest, EachLevelNumberPlacesItsContentEndPointAndBoundary) {
    struct Fixed {
        int level;
        Vec3 endpoint;
        float turn;
        std::optional<Vec3> boundary;
    };
    const Fixed fixed[] = {
        {5, {2283, -2.3f, -631}, 270, {}},   {6, {2551, 152, -19}, 180, {}},
        {7, {2861, -25, -5}, 180, {}},       {8, {2865, -50, 34.7f}, 180, {}},
        {9, {2283, -2.3f, -631}, 270, {}},   {10, {2944, -213, 202.5f}, 180, {}},
        {11, {2641, 101, -86}, 180, {}},     {12, {2304, -380, 103}, 180, Vec3(0, -400, 0)},
        {13, {2407, -28, -653.3f}, 270, {}}, {14, {4782, -339, 181}, 180, Vec3(0, -350, 0)},
    };
    open("GamePlay");
    const Vec3 builtEnd = object("Endpoint").transform().position();
    const Vec3 builtBoundary = object("Boundary").transform().position();
    const float builtTurn = yawOf(object("Endpoint"));
    for (int level : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 99}) {
        SCOPED_TRACE(level);
        store().setInt("level_number", level);
        logMark = engine::Log::lastSerial();
        open("GamePlay");
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(object("Levels/Level" + std::to_string(i)).activeSelf(), i == level) << i;
        const engine::GameObject& end = object("Endpoint");
        Vec3 where = builtEnd;
        std::optional<Vec3> boundary;
        if (level >= 0 && level <= 4) {
            const engine::GameObject& marker = object("LevelPlaces/Place" + std::to_string(level));
            where = marker.transform().position();
            // The marker's full turn: the same rotation, whichever sign its quaternion has.
            EXPECT_NEAR(
                std::abs(glm::dot(end.transform().rotation(), marker.transform().rotation())), 1.0f,
                1e-4f);
        }
        for (const Fixed& f : fixed) {
            if (f.level != level) continue;
            where = f.endpoint;
            EXPECT_NEAR(std::fmod(yawOf(end) + 360.0f, 360.0f), f.turn, 1e-2f);
            boundary = f.boundary;
        }
        expectNear(end.transform().position(), where, "end point");
        expectNear(object("Boundary").transform().position(), boundary.value_or(builtBoundary),
                   "boundary");
        if (level < 0 || level > 14) {
            EXPECT_FLOAT_EQ(yawOf(end), builtTurn);
        }
        EXPECT_TRUE(object("HUD/MissionDialog").activeSelf());
        EXPECT_TRUE(logged("add  Cash For Test"));
    }
}

TEST_F(PlayUITest, DialogControlsMakeTheirAdCallsInOrder) {
    const OperationAdCalls cases[] = {
        {"StartMisssion",
         {R"(showBanner("ban2", false))", R"(showBanner("big", false))",
          R"(showBanner("ban", true))"}},
        {"OnPause",
         {R"(showInterstitialAd("end"))", R"(requestInterstitialAd("end", "", ""))",
          R"(showBanner("ban", false))", R"(showBanner("big", true))",
          R"(showBanner("ban2", true))"}},
        {"OnResume",
         {R"(showBanner("big", false))", R"(showBanner("ban", true))",
          R"(showBanner("ban2", false))"}},
        {"OnHome", {R"(showBanner("big", false))", R"(showBanner("ban", true))"}},
        {"OnNext", {R"(showBanner("big", false))", R"(showBanner("ban", true))"}},
        {"OnRestart", {}},
    };
    for (const OperationAdCalls& c : cases) {
        SCOPED_TRACE(c.operation);
        open("GamePlay");
        ads.net->clearCalls();
        press("PlayUI", std::string("PlayUI.") + c.operation);
        EXPECT_EQ(adCalls(), c.calls);
    }
}

TEST_F(PlayUITest, RestartFromTheCompletionPanelPlaysTheCompletedLevelAgain) {
    store().setInt("level_number", 4);  // level 3 was just completed
    open("GamePlay");
    press("PlayUI", "PlayUI.OnCompleteRestart");
    frames(2);
    EXPECT_EQ(store().getInt("level_number"), 3);
    EXPECT_EQ(rt().scenes().activeScene()->name(), "GamePlay");
    EXPECT_TRUE(object("Levels/Level3").activeSelf());
}

TEST_F(PlayUITest, TheButtonDelayWithoutAnOuterObjectDoesNothingMore) {
    store().setInt("EnableDelayForbuttonsOnDialogs", 1);
    open("GamePlay");
    object("HUD/PausePanel/Outer").setName("Buttons");
    press("PlayUI", "PlayUI.OnPause");
    EXPECT_TRUE(object("HUD/PausePanel").activeSelf());
    EXPECT_FALSE(object("HUD/PausePanel/Buttons").getComponent<engine::Animator>()->enabled());
    EXPECT_FALSE(object("HUD/CompletePanel/Outer").getComponent<engine::Animator>()->enabled());
}

TEST_F(PlayUITest, ASavedTruckThatIsNoTruckOpensTheGarageOnTruckZero) {
    for (int saved : {-1, 10, 4000}) {
        SCOPED_TRACE(saved);
        store().setInt("MNum", saved);
        open("GamePlay");
        EXPECT_EQ(object("PlayUI").getComponent<PlayUI>()->ModleNum, 0);
        EXPECT_TRUE(object("Truck0").activeSelf());
    }
}

// The level roads until the level content is built: from the garage a truck can drive
// to every level's end point without a gap or a slope steeper than it can climb.
TEST_F(PlayUITest, EveryLevelsRoadRunsFromTheGarageToWhereTheHudPutsItsEndPoint) {
    // The HUD's placement table and the level files were written apart: they must meet.
    auto* world = rt().service<engine::PhysicsWorld>();
    ASSERT_NE(world, nullptr);
    auto groundBelow = [&](Vec3 at) -> std::optional<float> {
        engine::RayQuery ray;
        ray.origin = at + Vec3(0.0f, 3.0f, 0.0f);
        ray.maxDistance = 6.0f;
        ray.ignoreBody = object("Truck0").getComponent<engine::Rigidbody>();
        engine::RaycastHit hit;
        if (!world->raycast(ray, hit)) return std::nullopt;
        return hit.point.y;
    };
    for (int level = 0; level < 15; ++level) {
        SCOPED_TRACE(level);
        store().setInt("level_number", level);
        open("GamePlay");
        rt().step(0.02);  // the road is built as the level is shown
        const levels::LevelFile& file = *levelLibrary.level(level);
        const Vec3 end = object("Endpoint").transform().position();
        EXPECT_LT(glm::length(end - file.end.position), 0.5f) << "where the road ends";
        // A metre back from the end, where the road's last deck surely lies.
        const auto atEnd = groundBelow(end - levels::Route::forwardOf(file.end.headingDegrees));
        ASSERT_TRUE(atEnd) << "no road under the end point";
        EXPECT_NEAR(*atEnd, end.y, 0.3f);  // a metre back up the last grade
        EXPECT_TRUE(groundBelow(file.start.position)) << "no road at the garage";
    }
}

}  // namespace
}  // namespace flow::testing
