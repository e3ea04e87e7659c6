/*
 * Checks when routines start, resume and end. The Waiter offers small routines by name, and each
 * appends an event holding the frame number at which it got past its wait. The fixture runs frame
 * 1 during set-up and then steps 0.1 s at a time, so an expected number is 1 plus the frames the
 * wait took: one second at scale 1 ends in frame 11. The remaining tests cover stopping,
 * disabling, exceptions and refused starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

/// Records when each of its routines gets past a wait.
class Waiter : public Behaviour {
    HR_COMPONENT(Waiter)

    std::vector<std::string> events;
    // Used by both the game-time and the real-time wait, which lets one test compare them over the
    // same length.
    float seconds = 1.0f;

    void describe(Visitor& v) override {
        v.routine("game", [this] { return game(); });
        v.routine("real", [this] { return real(); });
        v.routine("zero", [this] { return zero(); });
        v.routine("throws", [this] { return throws(); });
        v.routine("parent", [this] { return parent(); });
    }

    Routine game() {
        events.push_back("game:begin");
        co_await waitSeconds(seconds);
        events.push_back("game:end@" + std::to_string(runtime().time().frameCount()));
    }
    Routine real() {
        co_await waitRealSeconds(seconds);
        events.push_back("real:end@" + std::to_string(runtime().time().frameCount()));
    }
    Routine zero() {
        co_await waitSeconds(0.0f);
        events.push_back("zero:end@" + std::to_string(runtime().time().frameCount()));
    }
    Routine throws() {
        co_await nextFrame();
        throw std::runtime_error("bad step");
    }
    Routine parent() {
        // Starting a routine gives a handle that can be awaited, and the wait lasts until that
        // routine has ended.
        co_await startRoutine("game");
        events.push_back("parent:end@" + std::to_string(runtime().time().frameCount()));
    }
};

struct Fixture : ::testing::Test {
    Runtime rt;
    Waiter* w = nullptr;
    void SetUp() override {
        w = rt.createObject("w").addComponent<Waiter>();
        rt.step(0.1);  // frame 1: woken and started
    }
    void frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) rt.step(dt);
    }
};

using RoutineTest = Fixture;

TEST_F(RoutineTest, StartedRoutineRunsAtOnceUpToItsFirstWait) {
    w->startRoutine("game");
    EXPECT_EQ(w->events, (std::vector<std::string>{"game:begin"}));
    // The routine is suspended in its wait, which still counts as running.
    EXPECT_EQ(w->runningRoutines(), 1u);
}

TEST_F(RoutineTest, GameTimeWaitsStretchWithTheTimeScaleAndRealTimeWaitsDoNot) {
    rt.time().setTimeScale(0.5f);
    w->startRoutine("game");  // started at the end of frame 1
    w->startRoutine("real");
    // At scale 0.5 a frame adds 0.05 s of game time, so one second takes 20 frames and ends in
    // frame 21. The real-time wait counts the full 0.1 s and ends after 10, in frame 11.
    frames(20);  // frames 2..21, 0.05 s of game time each
    EXPECT_EQ(w->events, (std::vector<std::string>{"game:begin", "real:end@11", "game:end@21"}));
}

TEST_F(RoutineTest, AZeroWaitResumesInTheNextFrame) {
    w->startRoutine("zero");
    // Even a wait of zero seconds suspends the routine, so nothing is recorded until another frame
    // runs.
    EXPECT_TRUE(w->events.empty());
    frames(1);
    EXPECT_EQ(w->events, (std::vector<std::string>{"zero:end@2"}));
}

TEST_F(RoutineTest, GameTimeWaitsDoNotMoveAtTimeScaleZero) {
    rt.time().setTimeScale(0.0f);
    w->startRoutine("game");
    // Frames 2 to 101 pass without using up any of the wait. It then needs its whole second, 10
    // more frames, and ends in frame 111.
    frames(100);
    EXPECT_EQ(w->events.size(), 1u);
    rt.time().setTimeScale(1.0f);
    frames(10);
    EXPECT_EQ(w->events.back(), "game:end@111");
}

TEST_F(RoutineTest, AwaitingAnotherRoutineWaitsForItsEnd) {
    w->startRoutine("parent");
    frames(11);  // the parent was started first, so it sees the end one frame later
    EXPECT_EQ(w->events, (std::vector<std::string>{"game:begin", "game:end@11", "parent:end@12"}));
}

TEST_F(RoutineTest, RoutinesEndByStopDeactivationAndDestruction) {
    struct Case {
        const char* how;
        // A plain function pointer is enough because the lambdas below capture nothing; each gets
        // the runtime and waiter of its own case.
        void (*end)(Runtime&, Waiter&);
    } cases[] = {
        {"stopAllRoutines", [](Runtime&, Waiter& w) { w.stopAllRoutines(); }},
        {"setActive(false)", [](Runtime&, Waiter& w) { w.gameObject().setActive(false); }},
        {"destroy", [](Runtime& rt, Waiter& w) { rt.destroy(w.gameObject()); }},
    };
    for (const Case& c : cases) {
        Runtime runtime;
        auto* waiter = runtime.createObject("w").addComponent<Waiter>();
        runtime.step(0.1);
        waiter->startRoutine("game");
        waiter->startRoutine("real");
        c.end(runtime, *waiter);
        // Twenty frames are 2 s, twice the length of either wait, so a routine that had survived
        // would have recorded its end by now.
        for (int i = 0; i < 20; ++i) runtime.step(0.1);
        EXPECT_EQ(runtime.routines().liveCount(), 0u) << c.how;
        // After destroy the pointer is no longer valid, so the events are read only when the
        // object can still be found. A hidden object is not found either.
        if (runtime.find("w")) {
            EXPECT_EQ(waiter->events, (std::vector<std::string>{"game:begin"})) << c.how;
        }
    }
}

TEST_F(RoutineTest, DisablingTheBehaviourKeepsItsRoutinesRunning) {
    w->startRoutine("game");
    // Disabling stops the behaviour's hooks but not its routines, unlike hiding the whole object.
    w->setEnabled(false);
    frames(10);
    EXPECT_EQ(w->events.back(), "game:end@11");
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLoggedOnce) {
    const auto mark = Log::lastSerial();
    w->startRoutine("throws");
    w->startRoutine("game");
    // The failing routine resumes and throws in frame 2. The other one is not affected and ends in
    // frame 11, so after frame 13 none is left.
    frames(12);
    const auto lines = Log::linesSince(mark);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "routine 'throws' of Waiter on 'w' failed: bad step");
    EXPECT_EQ(w->events.back(), "game:end@11");
    EXPECT_EQ(rt.routines().liveCount(), 0u);
}

TEST_F(RoutineTest, UnknownNamesAndInactiveObjectsStartNothing) {
    const auto mark = Log::lastSerial();
    // A refused start still returns a handle, which reports that it is not running. The unknown
    // name and the hidden object log one line each.
    EXPECT_FALSE(w->startRoutine("nope").running());
    w->gameObject().setActive(false);
    EXPECT_FALSE(w->startRoutine("game").running());
    EXPECT_EQ(Log::linesSince(mark).size(), 2u);
    EXPECT_TRUE(w->events.empty());
}

}  // namespace
}  // namespace engine
