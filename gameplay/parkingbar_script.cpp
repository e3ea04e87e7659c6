/*
 * Runs the end of a level as a chain in which each link starts the next. A tagged contact leads to
 * arrive, which freezes the truck, pays the reward and starts Ddelay; that routine sets tslider,
 * and from then on update works through the counts. The last count starts completed, which
 * advances the saved progress and shows the final panel. The running flags, dumpingvalue and
 * cashnmber carry the state between frames, while money goes straight to the saved entry at each
 * payment.
 */
#include "gameplay/parkingbar_script.h"

#include <iterator>
#include <optional>
#include <string>

#include "ads/ad_service.h"
#include "common/store_keys.h"
#include "common/tags.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/animator.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "flow/dialog_button_delay.h"
#include "flow/shown.h"
#include "gameplay/play_state.h"

void ParkingbarScript::describe(engine::Visitor& v) {
    v.field("ParkingBar", ParkingBar);
    v.field("PBar", PBar);
    v.field("CompletePanel", CompletePanel);
    v.field("rcpanel", rcpanel);
    v.field("PointsPanel", PointsPanel);
    v.field("TimeSlider", TimeSlider);
    v.field("StuntsSlider", StuntsSlider);
    v.field("BonusSlider", BonusSlider);
    v.field("TTimeText", TTimeText);
    v.field("SStuntsText", SStuntsText);
    v.field("BBonusText", BBonusText);
    v.field("cashEarned", cashEarned);
    v.field("anim", anim);
    v.field("vhxcam", vhxcam);
    v.field("finalCam", finalCam);
    v.field("shashka", shashka);
    v.field("unlockL", unlockL);
    v.field("tslider", tslider);
    v.field("sslider", sslider);
    v.field("bslider", bslider);
    v.field("Timer", Timer);
    v.field("stunter", stunter);
    v.field("bonuser", bonuser);
    v.field("dumpingvalue", dumpingvalue);
    v.field("cashnmber", cashnmber);
    // arrive and update start these routines by name, so the strings must match theirs.
    v.routine("Ddelay", [this] { return Ddelay(); });
    v.routine("completed", [this] { return completed(); });
}

void ParkingbarScript::start() {
    drawTargets();
}

void ParkingbarScript::drawTargets() {
    engine::Random* random = runtime().service<engine::Random>();
    // A runtime without the host's source (a tool, a bare test) still draws, unrepeatably.
    std::optional<engine::Random> own;
    // The optional is declared outside this branch because random points into it and must stay
    // valid for all three draws below.
    if (!random) random = &own.emplace(engine::Random::freshSeed());
    Timer = random->range(kTimeMin, kTimeMax);
    stunter = random->range(kStuntsMin, kStuntsMax);
    bonuser = random->range(kBonusMin, kBonusMax);
}

// ---- arrival and leaving ------------------------------------------------------------------

void ParkingbarScript::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().compareTag(Tags::kPlayer)) arrive(other.gameObject());
}

void ParkingbarScript::arrive(engine::GameObject& truck) {
    auto* body = truck.getComponent<engine::Rigidbody>();
    // The tag and the Rigidbody must be on the same object; without a body the arrival is dropped
    // before anything is paid or switched.
    if (!body) return;
    // A kinematic body no longer answers to forces, so the truck stays put while the counts run.
    body->setKinematic(true);
    if (engine::Animator* a = anim.get()) a->setBool("cal", false);
    setShown(vhxcam, false);
    setShown(finalCam, true);
    setShown(shashka, true);
    setShown(rcpanel, false);
    payLevelReward();
    startRoutine("Ddelay");
}

void ParkingbarScript::payLevelReward() {
    engine::Runtime& rt = runtime();
    PlayState::addToSavedInt(rt, StoreKeys::kCashIn, kBaseReward);
    // On a first arrival this is still the level being finished, since completed raises the number
    // only later. Level 3 pays 300 in all, level 6 pays 300 + 200 = 500 and level 9 pays 300 + 700
    // = 1000.
    const int level = PlayState::savedInt(rt, StoreKeys::kLevelNumber);
    if (level >= kMidLevelsFirst && level <= kMidLevelsLast) {
        PlayState::addToSavedInt(rt, StoreKeys::kCashIn, kMidLevelsSupplement);
    } else if (level > kMidLevelsLast) {
        PlayState::addToSavedInt(rt, StoreKeys::kCashIn, kLateLevelsSupplement);
    }
}

// There is no tag check, so any collider leaving the zone resets the bar and hides it.
void ParkingbarScript::onTriggerExit(engine::Collider&) {
    if (engine::Animator* a = anim.get()) a->setBool("Paint", true);
    if (engine::Slider* bar = PBar.get()) bar->setValue(0.0f);
    setShown(ParkingBar, false);
}

engine::Routine ParkingbarScript::Ddelay() {
    co_await engine::waitSeconds(kPointsDelaySeconds);
    setShown(PointsPanel, true);
    // Hands over to update, which does nothing until a running flag is set.
    tslider = true;
}

// ---- the counts -------------------------------------------------------------------------

namespace {

/// One of the three counts, in the order they run.
struct CountPhase {
    // Pointers to members rather than to objects let one constant table serve every zone; update
    // binds them to its own instance.
    bool ParkingbarScript::*running;
    engine::Ref<engine::Slider> ParkingbarScript::*slider;
    int ParkingbarScript::*target;
    float rate;
    engine::Ref<engine::Text> ParkingbarScript::*label;
};

// The order of the rows is the order of play: finishing a row starts the one after it, and
// finishing the last ends the counting.
constexpr CountPhase kPhases[] = {
    {&ParkingbarScript::tslider, &ParkingbarScript::TimeSlider, &ParkingbarScript::Timer,
     ParkingbarScript::kTimeRate, &ParkingbarScript::TTimeText},
    {&ParkingbarScript::sslider, &ParkingbarScript::StuntsSlider, &ParkingbarScript::stunter,
     ParkingbarScript::kStuntsRate, &ParkingbarScript::SStuntsText},
    {&ParkingbarScript::bslider, &ParkingbarScript::BonusSlider, &ParkingbarScript::bonuser,
     ParkingbarScript::kBonusRate, &ParkingbarScript::BBonusText},
};

}  // namespace

void ParkingbarScript::update() {
    // Only the first running count moves in a frame.
    for (std::size_t i = 0; i < std::size(kPhases); ++i) {
        const CountPhase& phase = kPhases[i];
        if (!(this->*phase.running)) continue;
        // False means the count is still moving or has no slider; either way the later counts must
        // wait.
        if (!countStep((this->*phase.slider).get(), this->*phase.target, phase.rate,
                       (this->*phase.label).get()))
            return;
        // The count reached its target: it pays the count last shown.
        this->*phase.running = false;
        // The amount is the whole number last shown, which can pass the target. With a target of
        // 50 and the slider at 49.5, a 0.05 s frame at rate 40 adds 2, so "+51" is shown and 51 is
        // paid on the next frame.
        pay(dumpingvalue);
        cashnmber += dumpingvalue;
        if (i + 1 < std::size(kPhases)) {
            this->*kPhases[i + 1].running = true;
        } else {
            // The total starts from the base reward: counts of 50, 80 and 20 on a first arrival
            // show 300 + 150 = 450.
            if (engine::Text* total = cashEarned.get())
                total->text = " " + std::to_string(cashnmber);
            startRoutine("completed");
        }
        // Without this return the loop would go on to the count just started and step it in the
        // same frame.
        return;
    }
}

bool ParkingbarScript::countStep(engine::Slider* slider, int target, float rate,
                                 engine::Text* label) {
    // A count without its slider has nothing to show and never ends.
    if (!slider) return false;
    // Testing before moving leaves the final number on screen for a frame and dumpingvalue
    // untouched for the payment.
    if (slider->value() >= static_cast<float>(target)) return true;
    slider->setValue(slider->value() + rate * time().deltaTime());
    // The cast drops the fraction, so 12.9 shows as "+12".
    dumpingvalue = static_cast<int>(slider->value());
    if (label) label->text = "+" + std::to_string(dumpingvalue);
    return false;
}

void ParkingbarScript::pay(int amount) {
    PlayState::addToSavedInt(runtime(), StoreKeys::kCashIn, amount);
}

// ---- completion -------------------------------------------------------------------------

engine::Routine ParkingbarScript::completed() {
    co_await engine::waitSeconds(kCompletionDelaySeconds);
    engine::Log::info("Successs");
    setShown(PointsPanel, false);
    setShown(CompletePanel, true);
    if (unlockL) advanceLevelProgress();
    // Cleared after the first completion, so running this routine again leaves the level number
    // alone.
    unlockL = false;
    runtime().settings().setMasterVolume(0.0f);
    PlayState::showGameOverAds();
    engine::Log::info("SBB DS");
    startDialogButtonDelay(runtime());
}

void ParkingbarScript::advanceLevelProgress() {
    engine::Runtime& rt = runtime();
    PlayState::addToSavedInt(rt, StoreKeys::kLevelNumber, 1);
    const int level = PlayState::savedInt(rt, StoreKeys::kLevelNumber);
    // The second entry only ever rises. Going from level 4 to 5 lifts a stored 4 to 5, while going
    // from 2 to 3 leaves a stored 7 as it is.
    if (PlayState::savedInt(rt, StoreKeys::kCompare) < level)
        PlayState::setSavedInt(rt, StoreKeys::kCompare, level);
}
