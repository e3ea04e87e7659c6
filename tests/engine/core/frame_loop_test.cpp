/*
 * Drives a Runtime by hand, one step() per frame, and checks which hooks run, in what order and
 * how often. Objects carry a Recorder that writes "label.hook" entries into a Journal owned by the
 * test; comparing or counting the entries shows what a frame did, and clearing the journal between
 * steps isolates one frame. Other tests cover capped and scaled time, failing hooks, activation,
 * lookup, destruction and transforms. A fixed step is 0.02 s, so step(0.02) at scale 1 runs
 * exactly one.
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
using Journal = std::vector<std::string>;

// Matches whole entries, so the label belongs in the text: "a.update" does not count "b.update".
long count(const Journal& j, const std::string& entry) {
    return std::count(j.begin(), j.end(), entry);
}

// The journal and label are set after addComponent returns, which is early enough because awake
// waits for the next step. The first entry of a new object is therefore recorded too.
Recorder& addRecorder(Runtime& rt, Journal& journal, const std::string& label) {
    auto* r = rt.createObject(label).addComponent<Recorder>();
    r->journal = &journal;
    r->label = label;
    return *r;
}

TEST(FrameLoopTest, FirstFrameRunsHooksInTheDocumentedOrder) {
    Runtime rt;
    // With one pass, every object adds a single onGUI entry per frame and the lists below stay
    // exact.
    rt.setGuiPassesPerFrame(1);
    Journal j;
    addRecorder(rt, j, "a").routineAtStart = true;
    addRecorder(rt, j, "b");
    rt.step(0.02);
    const Journal expected = {
        "a.awake",       "a.onEnable",    "b.awake", "b.onEnable",  // new objects woken
        "a.start",       "a.routine",     "b.start",                // started; routine runs at once
        "a.fixedUpdate", "b.fixedUpdate",                           // one fixed step of 0.02 s
        "a.update",      "b.update",                                // then update
        "a.lateUpdate",  "b.lateUpdate",                            // the routine waits a frame
        "a.onGUI",       "b.onGUI",
    };
    EXPECT_EQ(j, expected);

    j.clear();
    // In the second frame awake, onEnable and start are gone, and the routine that began inside
    // start resumes between update and lateUpdate.
    rt.step(0.02);
    const Journal second = {"a.fixedUpdate", "b.fixedUpdate", "a.update", "b.update", "a.routine",
                            "a.lateUpdate",  "b.lateUpdate",  "a.onGUI",  "b.onGUI"};
    EXPECT_EQ(j, second);
}

TEST(FrameLoopTest, FrameOrderHoldsUnderEveryTimeScale) {
    // Slowed and frozen time change how many fixed steps run, never the order of the rest.
    const Journal withStep = {"a.fixedUpdate", "a.update", "a.routine", "a.lateUpdate", "a.onGUI"};
    const Journal withoutStep = {"a.update", "a.routine", "a.lateUpdate", "a.onGUI"};
    struct Case {
        float timeScale;
        std::vector<bool> stepInFrame;  // frames 2.. after the first
    } cases[] = {
        {1.0f, {true, true, true, true}},
        {0.3f, {false, false, true, false}},  // 0.006 s a frame: a step every 3 1/3 frames
        {0.0f, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        Runtime rt;
        Journal j;
        addRecorder(rt, j, "a").routineAtStart = true;
        rt.time().setTimeScale(c.timeScale);
        // The first frame also holds the awake and start entries, so it is run but not compared.
        rt.step(0.02);
        // Unspent game time carries over between frames. At scale 0.3 the total is 0.006 after
        // frame 1, then 0.012 and 0.018, and reaches 0.024 in frame 4, which runs a step and keeps
        // 0.004; frame 5 has only 0.010.
        for (bool step : c.stepInFrame) {
            j.clear();
            rt.step(0.02);
            EXPECT_EQ(j, step ? withStep : withoutStep) << "scale " << c.timeScale;
        }
    }
}

TEST(FrameLoopTest, FixedStepsFollowScaledTime) {
    // The expected steps are the scaled game time divided by 0.02. For the 0.3 case 100 frames of
    // 0.006 s make 0.6 s, so 30 steps; for the last case three frames of 1 s count as 1/3 s each,
    // so 1 s and 50 steps.
    struct Case {
        float timeScale;
        double frame;
        int frames;
        long fixedSteps;
    } cases[] = {
        {1.0f, 0.02, 50, 50},   // one step per frame of one step's length
        {0.3f, 0.02, 100, 30},  // proportionally fewer
        {0.0f, 0.02, 50, 0},    // frozen: none at all
        {1.0f, 0.01, 100, 50},  // two frames per step
        {1.0f, 1.0, 3, 50},     // long frames are capped at 1/3 s before scaling
    };
    for (const Case& c : cases) {
        Runtime rt;
        Journal j;
        addRecorder(rt, j, "a");
        rt.time().setTimeScale(c.timeScale);
        for (int i = 0; i < c.frames; ++i) rt.step(c.frame);
        EXPECT_EQ(count(j, "a.fixedUpdate"), c.fixedSteps) << "scale " << c.timeScale;
        // Update runs once per frame whatever the scale, even when time is frozen.
        EXPECT_EQ(count(j, "a.update"), c.frames);
    }
}

TEST(FrameLoopTest, DeltaTimeIsCappedBeforeScaling) {
    Runtime rt;
    rt.time().setTimeScale(0.5f);
    // The 2 s frame is cut to 1/3 s and then halved to 1/6 s. Scaling first would give 1 s, cut to
    // 1/3 s, and fail here. The unscaled and real-time clocks keep the full 2 s.
    rt.step(2.0);
    EXPECT_NEAR(rt.time().deltaTime(), 0.5f / 3.0f, 1e-6f);
    EXPECT_FLOAT_EQ(rt.time().unscaledDeltaTime(), 2.0f);
    EXPECT_NEAR(rt.time().time(), 1.0 / 6.0, 1e-9);
    EXPECT_NEAR(rt.time().realtimeSinceStartup(), 2.0, 1e-9);
}

TEST(FrameLoopTest, GuiPassCountIsSettable) {
    Runtime rt;
    Journal j;
    addRecorder(rt, j, "a");
    rt.setGuiPassesPerFrame(3);
    rt.step(0.02);
    rt.step(0.02);
    // Three passes in each of two frames make 6 calls, while update still runs once a frame.
    EXPECT_EQ(count(j, "a.onGUI"), 6);
    EXPECT_EQ(count(j, "a.update"), 2);
}

TEST(FrameLoopTest, AnExceptionEndsOnlyThatCallAndIsLoggedOnce) {
    Runtime rt;
    Journal j;
    addRecorder(rt, j, "a").throwInUpdate = true;
    addRecorder(rt, j, "b");
    // The log is shared by the whole process, so the serial is taken before the step to leave out
    // lines from earlier tests.
    const auto mark = Log::lastSerial();
    rt.step(0.02);
    EXPECT_EQ(count(j, "b.update"), 1);
    EXPECT_EQ(count(j, "a.lateUpdate"), 1);  // the frame went on
    const auto lines = Log::linesSince(mark);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_EQ(lines[0].text, "Recorder.update on 'a' failed: boom");
}

TEST(FrameLoopTest, InactiveObjectsWakeWhenShownAndStopWhenHidden) {
    Runtime rt;
    Journal j;
    Recorder& r = addRecorder(rt, j, "a");
    // Hidden before its first step, the object is not woken at all, so not even awake is recorded.
    r.gameObject().setActive(false);
    rt.step(0.02);
    EXPECT_TRUE(j.empty());

    r.gameObject().setActive(true);  // awake and onEnable at once, start before the next step
    EXPECT_EQ(j, (Journal{"a.awake", "a.onEnable"}));
    rt.step(0.02);
    EXPECT_EQ(count(j, "a.start"), 1);
    EXPECT_EQ(count(j, "a.update"), 1);

    j.clear();
    // The step while disabled adds nothing after onDisable. Enabling again brings onEnable but no
    // second awake or start.
    r.setEnabled(false);
    rt.step(0.02);
    r.setEnabled(true);
    rt.step(0.02);
    EXPECT_EQ(j, (Journal{"a.onDisable", "a.onEnable", "a.fixedUpdate", "a.update", "a.lateUpdate",
                          "a.onGUI"}));
}

TEST(FrameLoopTest, ChildrenFollowTheirParentsActiveState) {
    Runtime rt;
    Journal j;
    Recorder& parent = addRecorder(rt, j, "p");
    auto* child = rt.createObject("c", &parent.transform()).addComponent<Recorder>();
    child->journal = &j;
    child->label = "c";
    rt.step(0.02);
    // Hiding the parent reaches the child at once: its onDisable is recorded before another step
    // runs. The child's own flag stays true, and only its state in the hierarchy changes.
    parent.gameObject().setActive(false);
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    EXPECT_TRUE(child->gameObject().activeSelf());
    EXPECT_EQ(count(j, "c.onDisable"), 1);
    j.clear();
    rt.step(0.02);
    EXPECT_TRUE(j.empty());
}

TEST(FrameLoopTest, FindsActiveObjectsByNamePathAndTag) {
    Runtime rt;
    GameObject& canvas = rt.createObject("Canvas");
    GameObject& panel = rt.createObject("Panel", &canvas.transform());
    GameObject& a = rt.createObject("A");
    GameObject& b = rt.createObject("B");
    GameObject& hidden = rt.createObject("Hidden");
    a.setTag("Player");
    b.setTag("Player");
    hidden.setTag("Player");
    hidden.setActive(false);

    // A bare name also finds an object below a root. Hidden objects are skipped by name and by
    // tag, and objects sharing a tag come back in the order they were created.
    EXPECT_EQ(rt.find("Panel"), &panel);
    EXPECT_EQ(rt.find("Canvas/Panel"), &panel);
    EXPECT_EQ(rt.find("Hidden"), nullptr);
    EXPECT_EQ(rt.findWithTag("Player"), &a);
    EXPECT_EQ(rt.findAllWithTag("Player"), (std::vector<GameObject*>{&a, &b}));
    EXPECT_EQ(rt.findWithTag("Nobody"), nullptr);
    EXPECT_EQ(panel.path(), "Canvas/Panel");
}

TEST(FrameLoopTest, DestroyHappensAtTheEndOfTheFrameAndEmptiesReferences) {
    Runtime rt;
    Journal j;
    Recorder& parent = addRecorder(rt, j, "p");
    GameObject& child = rt.createObject("c", &parent.transform());
    Ref<GameObject> childRef(&child);
    Ref<Recorder> parentRef(&parent);
    rt.step(0.02);

    // This only marks the object. The next step still gives it a whole frame, hence one update,
    // and onDestroy comes as the last entry; the child goes with its parent, which empties both
    // references.
    rt.destroy(parent.gameObject());
    EXPECT_TRUE(childRef);  // still there until the frame ends
    j.clear();
    rt.step(0.02);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(parentRef);
    EXPECT_EQ(count(j, "p.update"), 1);
    EXPECT_EQ(j.back(), "p.onDestroy");
    EXPECT_EQ(rt.find("p"), nullptr);
}

TEST(FrameLoopTest, TransformsComposeThroughParents) {
    Runtime rt;
    GameObject& parent = rt.createObject("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& child = rt.createObject("child", &parent.transform());
    child.transform().setLocalPosition({0, 0, 1});
    // The local offset (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about Y to (2, 0, 0)
    // and moved by the parent's position to (12, 0, 0).
    const Vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 12.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    EXPECT_NEAR(child.transform().forward().x, 1.0f, 1e-4f);

    // Re-parenting keeps the world placement.
    child.transform().setParent(nullptr);
    EXPECT_NEAR(child.transform().position().x, 12.0f, 1e-4f);
    // The child takes over the lost parent's scale of 2 as its own, so its size in the world does
    // not change.
    EXPECT_NEAR(child.transform().localScale().x, 2.0f, 1e-4f);
    // The offset from the pivot is (2, 0, 0); a quarter turn about +Y takes right to backward,
    // giving (0, 0, -2).
    child.transform().rotateAround({10, 0, 0}, {0, 1, 0}, 90);
    EXPECT_NEAR(child.transform().position().z, -2.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
