/*
 * Both trigger handlers take the same path: they check the tag, apply failNow at once and start
 * their own levelFail, which waits, shows the panel, calls its ads and ends in freezeFailedLevel.
 * They differ in what they stop, the follow camera or the spike strip, and in the ads they call.
 */
#include "gameplay/level_failure.h"

#include "ads/ad_service.h"
#include "common/tags.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/animation.h"
#include "flow/dialog_button_delay.h"
#include "flow/shown.h"
#include "gameplay/play_state.h"
#include "vehicle/vhx_camera.h"

namespace {

/// What the player sees the moment the level fails: no controls, the failure text, silence.
void failNow(engine::Runtime& runtime, const engine::Ref<engine::GameObject>& controls,
             const engine::Ref<engine::GameObject>& failText) {
    setShown(controls, false);
    setShown(failText, true);
    runtime.settings().setMasterVolume(0.0f);
}

/// The end of levelFail, once its ads have been called.
void freezeFailedLevel(engine::Runtime& runtime) {
    engine::Log::info("SBB BF");
    // This has to come after levelFail's wait, which runs on game time: at a scale of 0.001, five
    // seconds of game time take 5000 real seconds.
    runtime.time().setTimeScale(kFailedTimeScale);
    startDialogButtonDelay(runtime);
}

/// The first clip animation on the object or above it.
engine::Animation* animationAbove(engine::GameObject& object) {
    // The search starts at the object itself, so a clip on the touched collider wins over one on a
    // parent.
    for (engine::Transform* t = &object.transform(); t; t = t->parent()) {
        if (auto* clip = t->gameObject().getComponent<engine::Animation>()) return clip;
    }
    return nullptr;
}

}  // namespace

// ---- obstacles --------------------------------------------------------------------------

void FailScript::describe(engine::Visitor& v) {
    v.field("FailPanel", FailPanel);
    v.field("FailText", FailText);
    v.field("rcpanel", rcpanel);
    v.field("vhxcam", vhxcam);
    // The string is the name onTriggerEnter passes to startRoutine, so the two must stay the same.
    v.routine("levelFail", [this] { return levelFail(); });
}

void FailScript::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag(Tags::kPlayer)) return;
    failNow(runtime(), rcpanel, FailText);
    if (engine::GameObject* cam = vhxcam.get()) {
        // Only the component is switched off; the camera object stays active and goes on showing
        // the scene.
        if (auto* follow = cam->getComponent<VHX_Camera>()) follow->setEnabled(false);
    }
    startRoutine("levelFail");
}

engine::Routine FailScript::levelFail() {
    co_await engine::waitSeconds(kFailPanelDelaySeconds);
    engine::Log::info("Failll");
    setShown(FailPanel, true);
    PlayState::showGameOverAds();
    freezeFailedLevel(runtime());
}

// ---- spike strips -----------------------------------------------------------------------

void Pplayer::describe(engine::Visitor& v) {
    v.field("FailPanel", FailPanel);
    v.field("FailText", FailText);
    v.field("rcpanel", rcpanel);
    v.field("blastobj", blastobj);
    v.routine("levelFail", [this] { return levelFail(); });
}

void Pplayer::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag(Tags::kSpikes)) return;
    blast(other.gameObject());
    failNow(runtime(), rcpanel, FailText);
    startRoutine("levelFail");
}

void Pplayer::blast(engine::GameObject& strip) {
    setShown(blastobj, true);
    // The push follows the world axes, whichever way the truck faces. Over a 0.02 s step a 2000 kg
    // body gains 10 m/s towards negative z and 0.1 m/s upwards.
    if (auto* body = gameObject().getComponent<engine::Rigidbody>())
        body->addForce(kBlastForce, engine::ForceMode::Force);
    if (engine::Animation* clip = animationAbove(strip)) clip->setEnabled(false);
    if (engine::GameObject* first = runtime().findWithTag(Tags::kSpikes)) first->setActive(false);
}

engine::Routine Pplayer::levelFail() {
    co_await engine::waitSeconds(kFailPanelDelaySeconds);
    engine::Log::info("Failll");
    setShown(FailPanel, true);
    // The interstitial is the one showGameOverAds uses, but here the big banner is set up at the
    // top left and the standard banner is not hidden.
    AdService::showAd(AdService::fields()._interstitialOnGpEndId);
    AdService::initBigBanner(AdService::fields()._bannerAdUnitId,
                             sdk::ads::BannerPosition::TopLeft);
    freezeFailedLevel(runtime());
}
