// Failing a level on an obstacle or a spike strip: what happens at the contact, what
// each behaviour's levelFail does five seconds later, and several failures at once.

#include <gtest/gtest.h>

#include <string>

#include "common/store_keys.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/animation.h"
#include "engine/ui/animator.h"
#include "gameplay/level_failure.h"
#include "tests/gameplay/level_rig.h"
#include "vehicle/vhx_camera.h"

namespace {

using gameplay::testing::kGameOverAds;
using gameplay::testing::LevelRig;
using gameplay::testing::Texts;

const Texts kSpikeAds = {R"(showInterstitialAd("end"))", R"(requestInterstitialAd("end", "", ""))",
                         R"(createBanner("big", top-left, 300x250, "", ""))"};

TEST(LevelFailureTest, ObstacleAndSpikeFailuresAsEachBehaviourHasThem) {
    struct Case {
        const char* at;  // who hears the contact
        const char* other;
        bool followCameraStops;
        bool blast;
        Texts ads;
    };
    const Case cases[] = {
        {"Obstacle", "Truck", true, false, kGameOverAds},
        {"Truck", "SpikeRoadA/SpikesA", false, true, kSpikeAds},
    };
    for (const Case& c : cases) {
        LevelRig level;
        level.store.setInt(StoreKeys::kEnableDelayForButtonsOnDialogs, 1);
        const auto since = engine::Log::lastSerial();
        level.contact(c.at, c.other);
        EXPECT_FALSE(level.shown("Canvas/RcPanel")) << c.at;
        EXPECT_TRUE(level.shown("Canvas/FailText"));
        EXPECT_FLOAT_EQ(level.rt.settings().masterVolume(), 0.0f);
        EXPECT_EQ(level.get<VHX_Camera>("VHXCamera").enabled(), !c.followCameraStops);
        EXPECT_EQ(level.shown("Blast"), c.blast);
        level.gameSeconds(4.9);
        EXPECT_FALSE(level.shown("Canvas/FailPanel"));
        EXPECT_TRUE(level.calls().empty());
        level.gameSeconds(0.2);
        EXPECT_TRUE(level.shown("Canvas/FailPanel"));
        EXPECT_EQ(level.calls(), c.ads) << c.at;
        EXPECT_TRUE(engine::Log::containsSince("Failll", since));
        EXPECT_TRUE(engine::Log::containsSince("SBB BF", since));
        EXPECT_FLOAT_EQ(level.rt.time().timeScale(), 0.001f);
        EXPECT_TRUE(level.get<engine::Animator>("Canvas/Outer").enabled());
        EXPECT_EQ(level.store.getInt(StoreKeys::kLevelNumber), 0);  // nothing saved
    }
}

TEST(LevelFailureTest, SeveralFailingContactsEachRunTheirOwnRoutine) {
    LevelRig level;
    level.contact("Obstacle", "Truck");
    level.contact("Obstacle2", "Truck");
    level.contact("Truck", "SpikeRoadA/SpikesA");
    level.gameSeconds(5.1);
    Texts expected = kGameOverAds;
    expected.insert(expected.end(), kGameOverAds.begin(), kGameOverAds.end());
    expected.insert(expected.end(), kSpikeAds.begin(), kSpikeAds.end());
    EXPECT_EQ(level.calls(), expected);
}

TEST(LevelFailureTest, ALaterFailureWaitsAThousandTimesLongerOnceTheFirstHasFrozenTheGame) {
    LevelRig level;
    level.contact("Obstacle", "Truck");
    level.gameSeconds(1.0);
    level.contact("Obstacle2", "Truck");
    level.gameSeconds(4.1);  // the first ends, setting the time scale to 0.001
    ASSERT_EQ(level.calls().size(), kGameOverAds.size());
    level.frames(50 * 60);  // a minute of real time: 0.06 s of game time
    EXPECT_EQ(level.calls().size(), kGameOverAds.size());
    EXPECT_EQ(level.get<FailScript>("Obstacle2").runningRoutines(), 1u);
}

TEST(LevelFailureTest, TheSpikeBlastThrowsTheTruckBackStopsTheTouchedStripAndHidesTheFirst) {
    LevelRig level;
    level.contact("Truck", "SpikeRoadB/Holder/SpikesB");
    level.frames(1);  // one physics step carries the push
    const engine::Vec3 v = level.get<engine::Rigidbody>("Truck").velocity();
    // 1,000,000 N back and 10,000 N up on 1000 kg for one 0.02-s step.
    EXPECT_NEAR(v.z, -20.0f, 0.05f);
    EXPECT_NEAR(v.y, 0.2f, 0.01f);
    EXPECT_FALSE(level.get<engine::Animation>("SpikeRoadB").enabled());  // the touched strip
    EXPECT_TRUE(level.get<engine::Animation>("SpikeRoadA").enabled());
    EXPECT_FALSE(level.shown("SpikeRoadA/SpikesA"));  // the first strip found by tag
    EXPECT_TRUE(level.shown("SpikeRoadB/Holder/SpikesB"));
}

TEST(LevelFailureTest, ContactsOfOtherTagsChangeNothing) {
    LevelRig level;
    level.contact("Obstacle2", "Fence");  // not the truck
    level.contact("Truck", "Obstacle");   // the truck hears an untagged obstacle
    EXPECT_EQ(level.get<FailScript>("Obstacle2").runningRoutines(), 0u);
    EXPECT_EQ(level.get<Pplayer>("Truck").runningRoutines(), 0u);
    EXPECT_FALSE(level.shown("Blast"));
}

}  // namespace
