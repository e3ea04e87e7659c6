/*
 * Checks the two kinds of UI motion by stepping a Runtime in fixed 0.1 s frames and comparing
 * poses with values worked out by hand. The Animator tests share panelAnimator, which builds a
 * looping state and a one-shot state, and then switch between them by name. The Animation tests
 * set a period and sample the wave at its extremes. Expected values depend on the number of frames
 * stepped so far, so adding or removing a frame shifts the checks after it.
 */
#include "engine/ui/animator.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/animation.h"

namespace engine {
namespace {

// Time builds up from repeated 0.1 steps, which floating point cannot hold exactly, so most checks
// allow this much drift.
constexpr float kTolerance = 1e-4f;

// The component belongs to the object made in rt, so the returned reference must not outlive rt.
// Idle grows from 1 to 2 over one second, which makes its scale 1 plus the normalized time.
Animator& panelAnimator(Runtime& rt) {
    auto* a = rt.createObject("Panel").addComponent<Animator>();
    AnimatorState idle;
    idle.name = "Idle";
    idle.duration = 1.0f;
    idle.loop = true;
    idle.scaleFrom = Vec3(1.0f);
    idle.scaleTo = Vec3(2.0f);
    AnimatorState pop;
    pop.name = "Pop";
    pop.duration = 0.5f;
    pop.alphaFrom = 0.0f;
    pop.offsetTo = Vec2(10.0f, -20.0f);
    a->states = {idle, pop};
    a->defaultState = "Idle";
    return *a;
}

void frames(Runtime& rt, int n) {
    for (int i = 0; i < n; ++i) rt.step(0.1);
}

TEST(UiAnimatorTest, StatesRunOnGameTimeLoopingOrHoldingAtTheEnd) {
    Runtime rt;
    Animator& a = panelAnimator(rt);

    frames(rt, 1);  // enabled at the frame's start, then one update
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_NEAR(a.normalizedTime(), 0.1f, kTolerance);
    EXPECT_NEAR(a.currentPose().scale.x, 1.1f, kTolerance);
    frames(rt, 11);  // 1.2 s into a 1 s loop
    EXPECT_NEAR(a.normalizedTime(), 0.2f, kTolerance);

    a.play("Pop");
    EXPECT_NEAR(a.normalizedTime(), 0.0f, kTolerance);
    // Two frames are 0.2 s of a 0.5 s state, so the progress is 0.4. The pose follows from it:
    // alpha 0.4, offset x 0.4 * 10 = 4 and offset y 0.4 * -20 = -8.
    frames(rt, 2);
    a.play("Pop");  // already playing: keeps its time
    EXPECT_NEAR(a.normalizedTime(), 0.4f, kTolerance);
    const AnimatorPose pose = a.currentPose();
    EXPECT_NEAR(pose.alpha, 0.4f, kTolerance);
    EXPECT_NEAR(pose.offset.x, 4.0f, kTolerance);
    EXPECT_NEAR(pose.offset.y, -8.0f, kTolerance);
    // Pop sets no scale of its own, so this also shows that Idle's growth does not carry over.
    EXPECT_NEAR(pose.scale.y, 1.0f, kTolerance);
    // Brings Pop to 0.7 s, past its 0.5 s end. It does not loop, so progress stops at exactly 1.
    frames(rt, 5);
    EXPECT_FLOAT_EQ(a.normalizedTime(), 1.0f);
    EXPECT_FLOAT_EQ(a.currentPose().alpha, 1.0f);

    rt.time().setTimeScale(0.0f);
    a.play("Idle");
    frames(rt, 3);
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.0f);  // game time stands still
}

TEST(UiAnimatorTest, AnUnknownStateIsReportedOnceAndChangesNothing) {
    Log::setEcho(false);
    Runtime rt;
    Animator& a = panelAnimator(rt);
    frames(rt, 3);
    // Marks the place in the log, so that only lines written after it are counted.
    const std::uint64_t before = Log::lastSerial();
    a.play("Wobble");
    a.play("Wobble");
    Log::setEcho(true);
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_NEAR(a.normalizedTime(), 0.3f, kTolerance);
    // Must stop the test on failure, because the next line indexes the first entry.
    ASSERT_EQ(Log::linesSince(before).size(), 1u);
    EXPECT_EQ(Log::linesSince(before)[0].text, "Animator on 'Panel' has no state 'Wobble'");
}

TEST(UiAnimatorTest, EnablingStartsTheDefaultStateFromTheBeginning) {
    Runtime rt;
    Animator& a = panelAnimator(rt);
    // Disabled before the first frame, so no state has been entered and the name stays empty.
    a.setEnabled(false);
    frames(rt, 3);
    EXPECT_EQ(a.currentState(), "");

    a.setEnabled(true);
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.0f);
    frames(rt, 3);
    EXPECT_NEAR(a.normalizedTime(), 0.3f, kTolerance);

    // Shown again after being hidden mid-state: back to the default, from the start.
    a.play("Pop");
    frames(rt, 1);
    a.gameObject().setActive(false);
    frames(rt, 2);
    a.gameObject().setActive(true);
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.0f);

    EXPECT_FALSE(a.getBool("open"));
    a.setBool("open", true);
    EXPECT_TRUE(a.getBool("open"));
}

TEST(UiAnimationTest, PulsesWhilePlayingOnAShownEnabledObject) {
    Runtime rt;
    GameObject& object = rt.createObject("TapToContinue");
    auto* pulse = object.addComponent<Animation>();
    pulse->pulse.period = 0.4f;
    pulse->pulse.scaleAmplitude = 0.2f;
    frames(rt, 1);  // a quarter of the period: the widest swell
    EXPECT_TRUE(pulse->isPlaying());
    EXPECT_NEAR(pulse->currentScale().x, 1.2f, kTolerance);
    frames(rt, 2);  // three quarters: the narrowest
    EXPECT_NEAR(pulse->currentScale().y, 0.8f, kTolerance);

    object.setActive(false);
    // Hiding takes effect without another frame, and the scale returns to 1 instead of staying at
    // the last swell.
    EXPECT_FALSE(pulse->isPlaying());
    EXPECT_EQ(pulse->currentScale(), Vec3(1.0f));

    auto* still = rt.createObject("Still").addComponent<Animation>();
    still->playAutomatically = false;
    frames(rt, 1);
    EXPECT_FALSE(still->isPlaying());
    still->play();
    EXPECT_TRUE(still->isPlaying());
}

TEST(UiAnimationTest, SlidesASceneObjectToAndFroUntilDisabled) {
    Runtime rt;
    GameObject& strip = rt.createObject("SpikeStrip");
    strip.transform().setLocalPosition({5, 0, 0});
    auto* clip = strip.addComponent<Animation>();
    clip->slide.travel = {2, 0, 0};
    // Shorter than one 0.1 s frame, so whole cycles pass between samples. One frame is 0.1 / 0.08
    // = 1.25 periods, and three frames are 3.75, which leaves the quarter and three-quarter
    // points. Around the start x of 5 that gives 5 + 2 and 5 - 2.
    clip->slide.period = 0.08f;
    frames(rt, 1);  // a quarter of the period: furthest out
    EXPECT_NEAR(strip.transform().localPosition().x, 7.0f, kTolerance);
    frames(rt, 2);  // three quarters: furthest the other way
    EXPECT_NEAR(strip.transform().localPosition().x, 3.0f, kTolerance);
    clip->setEnabled(false);
    frames(rt, 1);
    EXPECT_NEAR(strip.transform().localPosition().x, 3.0f, kTolerance);  // stopped where it was
}

}  // namespace
}  // namespace engine
