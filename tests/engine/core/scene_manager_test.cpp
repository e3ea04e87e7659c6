/*
 * Checks how scenes replace each other. The loader builds every scene in code, with one root
 * holding a Recorder, so the journal shows when the old scene is torn down and the new one wakes.
 * Loads are either requested, and carried out at the end of the frame, or done at once with
 * loadSceneNow. Set-up leaves "Start" active with one frame behind it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "tests/engine/core/recording_behaviour.h"

namespace engine {
namespace {

using testing::Recorder;

/// Builds each scene from code: one object named after the scene, with a recorder.
struct CodeScenes {
    std::vector<std::string>* journal;
    bool operator()(Runtime& rt, Scene& scene) const {
        // This name stands for a load that fails: the loader logs an error and returns false
        // without creating an object.
        if (scene.name() == "Broken") {
            Log::error("Broken: cannot be loaded");
            return false;
        }
        auto* r = rt.createObject(scene.name() + "Root", nullptr, &scene).addComponent<Recorder>();
        r->journal = journal;
        r->label = scene.name();
        return true;
    }
};

struct SceneManagerTest : ::testing::Test {
    Runtime rt;
    std::vector<std::string> journal;
    void SetUp() override {
        // The position in this list is the build index: Start is 0, GUI 1 and GamePlay 2.
        rt.scenes().setBuildOrder({"Start", "GUI", "GamePlay"});
        rt.scenes().setLoader(CodeScenes{&journal});
        ASSERT_TRUE(rt.scenes().loadSceneNow(0));
        rt.step(0.02);
    }
};

/// Asks for a scene load from inside update.
class Loader : public Behaviour {
    HR_COMPONENT(Loader)
    std::string target;
    void update() override { runtime().scenes().loadScene(target); }
};

TEST_F(SceneManagerTest, LoadRequestedInAFrameHappensAtItsEnd) {
    GameObject* startRoot = rt.find("StartRoot");
    ASSERT_NE(startRoot, nullptr);
    Ref<GameObject> old(startRoot);
    startRoot->addComponent<Loader>()->target = "GamePlay";
    journal.clear();
    rt.step(0.02);  // update asks; the rest of the frame still runs in the old scene
    // Nothing follows the old scene's onDestroy: the new scene is already active, but its objects
    // wake only in the next step.
    EXPECT_EQ(journal.back(), "Start.onDestroy");
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Start.onGUI"), journal.end());
    EXPECT_FALSE(old);
    ASSERT_NE(rt.scenes().activeScene(), nullptr);
    EXPECT_EQ(rt.scenes().activeScene()->name(), "GamePlay");
    EXPECT_EQ(rt.scenes().activeBuildIndex(), 2);
    journal.clear();
    rt.step(0.02);
    EXPECT_EQ(journal.front(), "GamePlay.awake");
}

TEST_F(SceneManagerTest, LoadByBuildIndexAndOutOfRangeIndex) {
    rt.scenes().loadScene(1);
    rt.step(0.02);
    EXPECT_EQ(rt.scenes().activeScene()->name(), "GUI");
    EXPECT_EQ(rt.scenes().activeBuildIndex(), 1);

    const auto mark = Log::lastSerial();
    // The valid indices are 0 to 2. The request is dropped with one log line, and the active scene
    // stays.
    rt.scenes().loadScene(7);
    rt.step(0.02);
    EXPECT_EQ(rt.scenes().activeScene()->name(), "GUI");
    EXPECT_EQ(Log::linesSince(mark).size(), 1u);
}

TEST_F(SceneManagerTest, AFailedLoadKeepsTheActiveScene) {
    EXPECT_FALSE(rt.scenes().loadSceneNow("Broken"));
    EXPECT_EQ(rt.scenes().activeScene()->name(), "Start");
    // The old scene's objects must survive as well, not just its name.
    EXPECT_NE(rt.find("StartRoot"), nullptr);
}

TEST_F(SceneManagerTest, ScenesOutsideTheBuildOrderHaveIndexMinusOne) {
    // A scene missing from the build order can still be loaded by name; it just has no index.
    ASSERT_TRUE(rt.scenes().loadSceneNow("Fixture"));
    EXPECT_EQ(rt.scenes().activeBuildIndex(), -1);
}

}  // namespace
}  // namespace engine
