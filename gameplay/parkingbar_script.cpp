#include "gameplay/parkingbar_script.h"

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
    v.routine("Ddelay", [this] { return Ddelay(); });
    v.routine("completed", [this] { return completed(); });
}

void ParkingbarScript::start() {
    drawTargets();
}

void ParkingbarScript::drawTargets() {
    engine::Random* random = runtime().service<engine::Random>();
    engine::Random fallback(engine::Random::freshSeed());
    engine::Random& source = random ? *random : fallback;
    Timer = source.range(kTimeMin, kTimeMax);
    stunter = source.range(kStuntsMin, kStuntsMax);
    bonuser = source.range(kBonusMin, kBonusMax);
}

// ---- arrival and leaving ------------------------------------------------------------------

void ParkingbarScript::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().compareTag(Tags::kPlayer)) arrive(other.gameObject());
}

void ParkingbarScript::arrive(engine::GameObject& truck) {
    auto* body = truck.getComponent<engine::Rigidbody>();
    if (!body) return;
    body->setKinematic(true);
    if (engine::Animator* a = anim.get()) a->setBool("cal", false);
    PlayState::show(vhxcam, false);
    PlayState::show(finalCam, true);
    PlayState::show(shashka, true);
    PlayState::show(rcpanel, false);
    payLevelReward();
    startRoutine("Ddelay");
}

void ParkingbarScript::payLevelReward() {
    engine::Runtime& rt = runtime();
    PlayState::addToSavedInt(rt, StoreKeys::kCashIn, kBaseReward);
    const int level = PlayState::savedInt(rt, StoreKeys::kLevelNumber);
    if (level >= kMidLevelsFirst && level <= kMidLevelsLast) {
        PlayState::addToSavedInt(rt, StoreKeys::kCashIn, kMidLevelsSupplement);
    } else if (level > kMidLevelsLast) {
        PlayState::addToSavedInt(rt, StoreKeys::kCashIn, kLateLevelsSupplement);
    }
}

void ParkingbarScript::onTriggerExit(engine::Collider&) {
    if (engine::Animator* a = anim.get()) a->setBool("Paint", true);
    if (engine::Slider* bar = PBar.get()) bar->setValue(0.0f);
    PlayState::show(ParkingBar, false);
}

engine::Routine ParkingbarScript::Ddelay() {
    co_await engine::waitSeconds(kPointsDelaySeconds);
    PlayState::show(PointsPanel, true);
    tslider = true;
}

// ---- the counts -------------------------------------------------------------------------

void ParkingbarScript::update() {
    if (tslider) {
        if (!countStep(TimeSlider.get(), Timer, kTimeRate, TTimeText.get())) return;
        tslider = false;
        sslider = true;
        pay(dumpingvalue);
        cashnmber += dumpingvalue;
    } else if (sslider) {
        if (!countStep(StuntsSlider.get(), stunter, kStuntsRate, SStuntsText.get())) return;
        sslider = false;
        bslider = true;
        pay(dumpingvalue);
        cashnmber += dumpingvalue;
    } else if (bslider) {
        if (!countStep(BonusSlider.get(), bonuser, kBonusRate, BBonusText.get())) return;
        bslider = false;
        cashnmber += dumpingvalue;
        if (engine::Text* total = cashEarned.get()) total->text = " " + std::to_string(cashnmber);
        pay(dumpingvalue);
        startRoutine("completed");
    }
}

bool ParkingbarScript::countStep(engine::Slider* slider, int target, float rate,
                                 engine::Text* label) {
    // A count without its slider has nothing to show and never ends.
    if (!slider) return false;
    if (slider->value() >= static_cast<float>(target)) return true;
    slider->setValue(slider->value() + rate * time().deltaTime());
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
    PlayState::show(PointsPanel, false);
    PlayState::show(CompletePanel, true);
    if (unlockL) advanceLevelProgress();
    unlockL = false;
    runtime().settings().setMasterVolume(0.0f);
    PlayState::showGameOverAds();
    engine::Log::info("SBB DS");
    PlayState::delayDialogButtons(runtime());
}

void ParkingbarScript::advanceLevelProgress() {
    engine::Runtime& rt = runtime();
    PlayState::addToSavedInt(rt, StoreKeys::kLevelNumber, 1);
    const int level = PlayState::savedInt(rt, StoreKeys::kLevelNumber);
    if (PlayState::savedInt(rt, StoreKeys::kCompare) < level)
        PlayState::setSavedInt(rt, StoreKeys::kCompare, level);
}
