// The slide show, the loading ring and the spinning objects, on a bare runtime.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "flow/plane_finz_rot.h"
#include "flow/slide_show.h"
#include "flow/spinner_script.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Runtime;
using engine::Vec3;

/// Which of the slides are shown, as "1" / "0" per slide.
std::string shownSlides(const std::vector<GameObject*>& slides) {
    std::string out;
    for (const GameObject* s : slides) out += s->activeSelf() ? '1' : '0';
    return out;
}

TEST(SlideShowTest, ThreeSlidesTakeTurnsAndStartAgainWithTimeCountedPerGuiPass) {
    // 0.125 s frames and a 1 s interval. The check comes before the pass adds its step,
    // so one pass a frame changes at frame 10 and every 9 frames after; three passes a
    // frame count the frame's step three times and change every 3 frames.
    struct Case {
        int guiPasses;
        std::vector<int> changeFrames;
    };
    for (const Case& c : {Case{1, {10, 19, 28}}, Case{3, {4, 7, 10}}}) {
        SCOPED_TRACE(c.guiPasses);
        Runtime rt;
        rt.setGuiPassesPerFrame(c.guiPasses);
        std::vector<GameObject*> slides;
        auto* show = rt.createObject("Show").addComponent<SlideShow>();
        show->miniAd.clear();
        for (const char* name : {"A", "B", "C"}) {
            slides.push_back(&rt.createObject(name));
            show->miniAd.emplace_back(slides.back());
        }
        show->changeTime = 1.0f;
        std::vector<int> changedAt;
        std::vector<std::string> seen{"100"};
        for (int frame = 1; frame <= c.changeFrames.back(); ++frame) {
            rt.step(0.125);
            if (frame == 1) {
                EXPECT_EQ(shownSlides(slides), "100") << "the start shows the first";
            }
            if (shownSlides(slides) != seen.back()) {
                changedAt.push_back(frame);
                seen.push_back(shownSlides(slides));
            }
        }
        EXPECT_EQ(changedAt, c.changeFrames);
        EXPECT_EQ(seen, (std::vector<std::string>{"100", "010", "001", "100"}));
    }
}

TEST(SlideShowTest, EmptyEntriesAreSkippedAndTheCloseControlHidesThePanel) {
    Runtime rt;
    GameObject& panel = rt.createObject("Panel");
    GameObject& only = rt.createObject("Only", &panel.transform());
    auto* show = panel.addComponent<SlideShow>();
    show->miniAd = {Ref<GameObject>(), Ref<GameObject>(&only)};  // the first slide is empty
    show->MiniAdPanel = &panel;
    show->changeTime = 0.5f;
    rt.step(0.1);
    EXPECT_FALSE(only.activeSelf()) << "the start hides every slide but the (empty) first";
    for (int f = 0; f < 6; ++f) rt.step(0.1);
    EXPECT_TRUE(only.activeSelf());
    show->HideMiniAd();
    EXPECT_FALSE(panel.activeSelf());
}

TEST(SpinnerScriptTest, TheRingFillsInItsTimeOfGameTimeAndRestartsEmpty) {
    Runtime rt;
    rt.time().setTimeScale(0.5f);
    GameObject& ring = rt.createObject("Ring");
    auto* image = ring.addComponent<engine::Image>();
    image->setFillAmount(0.7f);
    auto* spinner = ring.addComponent<SpinnerScript>();
    spinner->circularSilder = image;
    spinner->time = 2.0f;
    // The start empties the ring and puts the time scale back to 1, which counts from the
    // next frame: the first 0.25 s frame fills 0.125 s of game time, the others 0.25 s.
    // Once full (2 s of filling) the ring starts empty again.
    const std::vector<float> expected{0.0625f, 0.1875f, 0.3125f, 0.4375f, 0.5625f,
                                      0.6875f, 0.8125f, 0.9375f, 0.0f,    0.125f};
    std::vector<float> fills;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        rt.step(0.25);
        fills.push_back(image->fillAmount());
    }
    EXPECT_FLOAT_EQ(rt.time().timeScale(), 1.0f);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(fills[i], expected[i], 1e-5f) << "after frame " << i + 1;
}

TEST(SpinnerScriptTest, AFillTimeOfZeroLeavesTheRingEmpty) {
    Runtime rt;
    GameObject& ring = rt.createObject("Ring");
    auto* image = ring.addComponent<engine::Image>();
    auto* spinner = ring.addComponent<SpinnerScript>();
    spinner->circularSilder = image;
    spinner->time = 0.0f;
    for (int f = 0; f < 3; ++f) rt.step(0.1);
    EXPECT_EQ(image->fillAmount(), 0.0f);
}

TEST(SpinningObjectsTest, FinsTurnAboutTheirForwardAxisAndEmptyEntriesAreSkipped) {
    Runtime rt;
    std::vector<GameObject*> fins;
    auto* rot = rt.createObject("Plane").addComponent<PlaneFinzRot>();
    for (int i = 0; i < 4; ++i) fins.push_back(&rt.createObject("Fin" + std::to_string(i)));
    fins[1]->transform().setLocalEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
    rot->Finzz = {fins[0], fins[1], Ref<GameObject>(), fins[3]};
    rot->speed = 90.0f;
    rt.step(0.25);
    rt.step(0.25);

    // Two frames of 0.25 s at 90 degrees a second: 45 degrees about each fin's own z,
    // after the turn it already had.
    for (int i : {0, 1, 3}) {
        SCOPED_TRACE(i);
        const Vec3 euler = fins[static_cast<std::size_t>(i)]->transform().localEulerAngles();
        const Vec3 expected(0.0f, i == 1 ? 90.0f : 0.0f, 45.0f);
        EXPECT_NEAR(glm::length(euler - expected), 0.0f, 1e-3f);
    }
    EXPECT_EQ(fins[2]->transform().localRotation(), engine::identityQuat()) << "not in the list";
}

TEST(SpinningObjectsTest, HardlerootTurnsItsObjectAboutItsSidewaysAxis) {
    Runtime rt;
    GameObject& wheel = rt.createObject("Wheel");
    wheel.addComponent<Hardleroot>()->speed = -60.0f;
    rt.step(0.25);
    rt.step(0.25);
    // Two frames of 0.25 s: 30 degrees back about its own x, nothing about the others.
    const engine::Quat expected = engine::quatFromEuler(Vec3(-30.0f, 0.0f, 0.0f));
    EXPECT_NEAR(std::abs(glm::dot(wheel.transform().localRotation(), expected)), 1.0f, 1e-5f);
}

}  // namespace
