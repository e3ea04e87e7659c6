/*
 * Keeps at most one entry of the list active and steps through it on a timer. start() and each
 * change go through showOnly(), which hides every slide before showing one.
 */
#include "flow/slide_show.h"

#include "engine/core/runtime.h"

void SlideShow::start() {
    showOnly(currentSlide);
}

void SlideShow::onGUI() {
    if (timeSinceLastSlide > changeTime) {
        timeSinceLastSlide = 0.0f;
        const int last = static_cast<int>(miniAd.size()) - 1;
        // With five entries last is 4, so slide 4 wraps to 0. An empty list gives last = -1 and
        // also picks 0, which the range check in showOnly() then turns away.
        currentSlide = currentSlide >= last ? 0 : currentSlide + 1;
        showOnly(currentSlide);
    }
    timeSinceLastSlide += runtime().time().deltaTime();
}

void SlideShow::showOnly(int slide) {
    // Empty entries are left out: the scene may give fewer slides than entries.
    for (const auto& each : miniAd)
        if (each) each->setActive(false);
    if (slide >= 0 && slide < static_cast<int>(miniAd.size()) && miniAd[slide])
        miniAd[slide]->setActive(true);
}

void SlideShow::HideMiniAd() {
    if (MiniAdPanel) MiniAdPanel->setActive(false);
}

void SlideShow::describe(engine::Visitor& v) {
    v.field("miniAd", miniAd);
    v.field("changeTime", changeTime);
    v.field("currentSlide", currentSlide);
    v.field("timeSinceLastSlide", timeSinceLastSlide);
    v.field("MiniAdPanel", MiniAdPanel);
    v.operation("HideMiniAd", [this] { HideMiniAd(); });
}
