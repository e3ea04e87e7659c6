// The small ad behaviours as a scene file sets them up, driven by taps and frames.
// The images are added here: a scene file's "type" key names the component, so it
// cannot also set the Image field of that name.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ads/ad_components.h"
#include "ads/healthbar_native_ad.h"
#include "ads/mini_ad_hide.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/serialize/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_components.h"
#include "tests/ads/ad_rig.h"

namespace {

using ads::testing::AdRig;
using Texts = std::vector<std::string>;

/// Notes when its object stops being shown.
class DisableProbe : public engine::Behaviour {
    HR_COMPONENT(DisableProbe)

    Texts* journal = nullptr;
    // The journal has to be set before the object is first disabled, since it is used without a
    // check.
    void onDisable() override { journal->push_back(gameObject().name()); }
};

// The rig is declared before the runtime, so it is built first and destroyed last: the simulated
// network and the ad state are in place for the runtime's whole life.
struct AdHooksTest : ::testing::Test {
    AdRig rig;
    engine::Runtime rt;
    static constexpr double kFrame = 0.02;

    void SetUp() override {
        engine::registerUiComponents();
        registerAdComponents();
        AdRig::applyConfiguration();
        rt.scenes().setLoader(engine::SceneLoader(std::filesystem::path(HR_TEST_FIXTURES) / "ads"));
        ASSERT_TRUE(rt.scenes().loadSceneNow("AdHooks"));
        object("Canvas/MiniAdPanel/MiniAd").addComponent<engine::Image>();
        auto* ring = object("Canvas/Ring").addComponent<engine::Image>();
        ring->type = engine::ImageType::Filled;
        ring->fillMethod = engine::FillMethod::Radial360;
        ring->setFillAmount(1.0f);
        // The ring's component is linked by hand because the image it fills did not exist when the
        // scene was loaded.
        object("Canvas/Ring").getComponent<Healthbar_NativeAd>()->circularSilder = ring;
    }
    engine::GameObject& object(const char* path) {
        engine::GameObject* o = rt.scenes().activeScene()->findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    void tap(const char* path) { object(path).getComponent<engine::Button>()->click(); }
    void run(double seconds) {
        // The small margin absorbs rounding in the repeated sum, so 1.0 s is 50 frames and not
        // sometimes 51. The network's clock moves before each step, so a frame sees its own time.
        for (double t = 0.0; t < seconds - 1e-9; t += kFrame) {
            rig.now += kFrame;
            rt.step(kFrame);
        }
    }
};

TEST_F(AdHooksTest, EachTapOnTheRewardButtonShowsTheVideoThenRequestsTheNextOne) {
    run(kFrame);
    const std::string show = R"(showRewardedVideo("vid", null))";
    const std::string request =
        R"(requestRewardedVideo("vid", [], null, null, 99999, 99999, null))";
    tap("Canvas/RewardButton");
    tap("Canvas/RewardButton");
    // The whole call list is compared, so loading the scene and running the first frame must not
    // have called the network themselves.
    EXPECT_EQ(rig.calls(), (Texts{show, request, show, request}));
}

TEST_F(AdHooksTest, ARequestedVideoPlaysOnTheTapAfterItHasLoaded) {
    AdService::loadRewardedVideo(AdService::fields()._VideoOnRewardId);  // the ad start-up
    // Moves the network's clock on by the load delay, so the requested video is ready at the tap.
    run(rig.net->kDefaultLoadDelay);
    tap("Canvas/RewardButton");
    ASSERT_TRUE(rig.net->fullScreen());
    EXPECT_EQ(rig.net->fullScreen()->adUnitId, "vid");
    rig.net->closeFullScreen();
    // The first tap also requested the next video, but no frame has run since, so the clock has
    // not moved and nothing can have loaded.
    tap("Canvas/RewardButton");  // the next video is still loading
    EXPECT_FALSE(rig.net->fullScreen());
}

TEST_F(AdHooksTest, CloseButtonShowsOnlyWhileTheMiniAdHasAPicture) {
    engine::GameObject& close = object("Canvas/MiniAdPanel/CloseButton");
    auto* picture = object("Canvas/MiniAdPanel/MiniAd").getComponent<engine::Image>();
    run(1.0);  // the picture never arrives
    EXPECT_FALSE(close.activeSelf());
    picture->sprite = "moreadicons/truck_racer.png";
    // The button follows the picture during a frame, so each change of the sprite needs one step
    // before it can be checked.
    run(kFrame);
    EXPECT_TRUE(close.activeSelf());
    picture->sprite.clear();
    run(kFrame);
    EXPECT_FALSE(close.activeSelf());
}

TEST_F(AdHooksTest, MiniAdWithoutAnImageKeepsItsCloseButtonHidden) {
    engine::GameObject& host = rt.createObject("Bare");
    auto* hide = host.addComponent<MiniAd_Hide>();
    hide->closebtn = &rt.createObject("BareClose");
    // The button is assigned before this first frame, and the host has no image for the component
    // to find.
    run(kFrame);
    EXPECT_FALSE(hide->closebtn->activeSelf());
}

TEST_F(AdHooksTest, ClosingHidesTheMiniAdThenItsPanel) {
    Texts hidden;
    for (const char* path : {"Canvas/MiniAdPanel", "Canvas/MiniAdPanel/MiniAd"})
        object(path).addComponent<DisableProbe>()->journal = &hidden;
    object("Canvas/MiniAdPanel/MiniAd").getComponent<engine::Image>()->sprite = "icon";
    run(kFrame);
    tap("Canvas/MiniAdPanel/CloseButton");
    // The order shows the mini ad going before its panel, and each name appearing once shows that
    // hiding the panel does not disable the mini ad a second time.
    EXPECT_EQ(hidden, (Texts{"MiniAd", "MiniAdPanel"}));
    EXPECT_FALSE(object("Canvas/MiniAdPanel/MiniAd").activeSelf());
    EXPECT_FALSE(object("Canvas/MiniAdPanel").activeSelf());
}

TEST_F(AdHooksTest, RingFillsOverItsTimeInGameTimeAndStaysFull) {
    // The ring's image starts full and its time is 2 s; creation empties it.
    auto* ring = object("Canvas/Ring").getComponent<engine::Image>();
    run(1.0);
    // 1 s of the ring's 2 s is half. The tolerance covers float rounding over 50 small steps.
    EXPECT_NEAR(ring->fillAmount(), 0.5f, 1e-4f);
    rt.time().setTimeScale(0.0f);
    // The network's clock still advances here, so a ring driven by that clock instead of scaled
    // game time would fill up.
    run(3.0);
    EXPECT_NEAR(ring->fillAmount(), 0.5f, 1e-4f);  // paused
    rt.time().setTimeScale(1.0f);
    run(1.0);
    EXPECT_NEAR(ring->fillAmount(), 1.0f, 1e-4f);
    run(1.0);
    // Exact equality on purpose: past its time the fill must stop at 1 and not creep above it.
    EXPECT_EQ(ring->fillAmount(), 1.0f);
}

TEST_F(AdHooksTest, RingGivenNoTimeIsFullAtOnceAndStaysFullWhilePaused) {
    auto* ring = object("Canvas/Ring").getComponent<engine::Image>();
    object("Canvas/Ring").getComponent<Healthbar_NativeAd>()->time = 0.0f;
    // With a time of 0 and a stopped clock, elapsed over total would be 0/0, so the full ring
    // cannot come from a plain division. The scale is set before the first frame so no game time
    // passes at all.
    rt.time().setTimeScale(0.0f);
    run(kFrame * 3);
    EXPECT_EQ(ring->fillAmount(), 1.0f);
}

}  // namespace
