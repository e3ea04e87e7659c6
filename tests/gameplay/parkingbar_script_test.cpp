// The delivery zone: arrival, the three counts and their payments, the completion with
// the level progress and its ads, a second arrival, and leaving the zone.

#include <gtest/gtest.h>

#include <string>

#include "common/store_keys.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/animator.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "gameplay/parkingbar_script.h"
#include "tests/gameplay/level_rig.h"

namespace {

using gameplay::testing::kGameOverAds;
using gameplay::testing::LevelRig;
using gameplay::testing::Texts;

// Runs the delivery zone through a whole arrival on a rig of its own and checks cash, panels and
// saved progress. A contact freezes the truck and pays at once, a five-second wait follows, then
// the time, stunts and bonus counts run one after another, each paying as it ends, and a
// completion step saves the progress and calls the ads. The zone's public flags tslider, sslider
// and bslider tell which count is running, and dumpingvalue holds the latest count. Tests step the
// simulated clock between checks, so the waits must cover the longest possible draw.
struct ParkingbarTest : ::testing::Test {
    LevelRig level;
    ParkingbarScript& zone = level.get<ParkingbarScript>("Zone");

    int cash() { return level.store.getInt(StoreKeys::kCashIn); }
    std::string label(const char* path) { return level.get<engine::Text>(path).text; }
    /// Arrival, the 5-s wait, the counts and the 2-s completion.
    void arriveAndComplete() {
        level.contact("Zone", "Truck");
        // Divides the top of each target range by its counting rate, so the wait is long enough
        // for whatever was drawn: 5 + 2.5 + 2.98 + 1.225 + 2 + 0.5, about 14.2 s of game time.
        level.gameSeconds(5.0 + 100 / 40.0 + 149 / 50.0 + 49 / 40.0 + 2.0 + 0.5);
    }
    /// Each count pays the first whole count at or above its target.
    void expectPaidCount(int paid, int target, float rate) {
        EXPECT_GE(paid, target);
        // A count moves by rate x 0.02 in a frame and may overshoot by that much. At 40 per second
        // the step is 0.8, which truncates to 0 and allows target + 1; at 50 it is 1 and allows
        // target + 2.
        EXPECT_LE(paid, target + static_cast<int>(rate * LevelRig::kFrame) + 1);
    }
};

TEST_F(ParkingbarTest, TargetsAreDrawnOnceWithinTheirRangesAndRepeatWithTheSeed) {
    EXPECT_GE(zone.Timer, 20);
    EXPECT_LE(zone.Timer, 100);
    EXPECT_GE(zone.stunter, 30);
    EXPECT_LE(zone.stunter, 149);
    EXPECT_GE(zone.bonuser, 10);
    EXPECT_LE(zone.bonuser, 49);
    // Each rig owns a random source seeded with 7, so the second zone draws from the start of the
    // same sequence, unaffected by the first.
    LevelRig again;  // the same seed
    const auto& other = again.get<ParkingbarScript>("Zone");
    EXPECT_EQ(other.Timer, zone.Timer);
    EXPECT_EQ(other.stunter, zone.stunter);
    EXPECT_EQ(other.bonuser, zone.bonuser);
}

TEST_F(ParkingbarTest, ArrivalFreezesTheTruckSwitchesTheViewAndPaysAtOnce) {
    level.contact("Zone", "Truck");
    EXPECT_TRUE(level.get<engine::Rigidbody>("Truck").isKinematic());
    EXPECT_FALSE(level.get<engine::Animator>("Zone").getBool("cal"));
    EXPECT_FALSE(level.shown("VHXCamera"));
    EXPECT_TRUE(level.shown("FinalCam"));
    EXPECT_TRUE(level.shown("Shashka"));
    EXPECT_FALSE(level.shown("Canvas/RcPanel"));
    // The saved game starts empty, so this is the arrival payment alone: level 0 earns no
    // supplement.
    EXPECT_EQ(cash(), 300);
    // 4.9 s and then 0.2 s more bracket the five-second wait: the panel must be hidden just before
    // it ends and shown just after.
    level.gameSeconds(4.9);
    EXPECT_FALSE(level.shown("Canvas/PointsPanel"));
    level.gameSeconds(0.2);
    EXPECT_TRUE(level.shown("Canvas/PointsPanel"));
    EXPECT_TRUE(zone.tslider);
}

TEST_F(ParkingbarTest, ACompletedLevelPaysItsCountsUnlocksTheNextLevelAndRunsTheAds) {
    // level played, highest unlocked before -> supplement, level and highest after
    struct Case {
        int level, compare, supplement, levelAfter, compareAfter;
    };
    // The supplement steps up with the level played: none at 0, 1 and 3, 200 at 5 and 8, 700 at 9
    // and 14. The highest level rises only when the level played equals it, so replaying 1 with 6
    // unlocked moves the level to 2 and leaves 6.
    const Case cases[] = {
        {0, 0, 0, 1, 1},       {3, 3, 0, 4, 4},   {1, 6, 0, 2, 6},  // replaying an older level
        {5, 5, 200, 6, 6},     {8, 8, 200, 9, 9}, {9, 9, 700, 10, 10},
        {14, 14, 700, 15, 15},  // the last level: no upper limit here
    };
    for (const Case& c : cases) {
        LevelRig fresh;
        fresh.store.setInt(StoreKeys::kLevelNumber, c.level);
        fresh.store.setInt(StoreKeys::kCompare, c.compare);
        // A balance above zero shows that payments are added to the saved cash and do not replace
        // it.
        fresh.store.setInt(StoreKeys::kCashIn, 1000);
        const auto since = engine::Log::lastSerial();
        auto& z = fresh.get<ParkingbarScript>("Zone");
        fresh.contact("Zone", "Truck");
        fresh.gameSeconds(5.0 + 100 / 40.0 + 149 / 50.0 + 49 / 40.0 + 2.0 + 0.5);
        // cashnmber holds the arrival's 300 and the three counts but not the supplement, so the
        // stored cash must exceed it by the old balance plus the supplement. At level 5 that is
        // 1000 + 200 more.
        const int counts = z.cashnmber - 300;
        EXPECT_EQ(fresh.store.getInt(StoreKeys::kCashIn), 1000 + 300 + c.supplement + counts)
            << c.level;
        EXPECT_EQ(fresh.get<engine::Text>("Canvas/PointsPanel/CashEarned").text,
                  " " + std::to_string(z.cashnmber));
        EXPECT_EQ(fresh.store.getInt(StoreKeys::kLevelNumber), c.levelAfter);
        EXPECT_EQ(fresh.store.getInt(StoreKeys::kCompare), c.compareAfter);
        EXPECT_FALSE(fresh.shown("Canvas/PointsPanel"));
        EXPECT_TRUE(fresh.shown("Canvas/CompletePanel"));
        EXPECT_FLOAT_EQ(fresh.rt.settings().masterVolume(), 0.0f);
        EXPECT_EQ(fresh.calls(), kGameOverAds);
        EXPECT_TRUE(engine::Log::containsSince("Successs", since));
        EXPECT_TRUE(engine::Log::containsSince("SBB DS", since));
        EXPECT_FALSE(z.unlockL);
    }
}

TEST_F(ParkingbarTest, EachCountPaysAsItCompletesAndItsLabelShowsTheCount) {
    level.contact("Zone", "Truck");
    level.gameSeconds(5.0);
    // Cash paid when each phase hands over to the next.
    struct Phase {
        // A pointer to the zone's flag for this phase, so one loop can follow all three counts in
        // turn.
        bool ParkingbarScript::*running;
        int target;
        float rate;
        const char* label;
    };
    const Phase phases[] = {
        {&ParkingbarScript::tslider, zone.Timer, 40.0f, "Canvas/PointsPanel/TimeText"},
        {&ParkingbarScript::sslider, zone.stunter, 50.0f, "Canvas/PointsPanel/StuntsText"},
        {&ParkingbarScript::bslider, zone.bonuser, 40.0f, "Canvas/PointsPanel/BonusText"},
    };
    // Starts from the arrival payment, so that each later difference in cash is one phase's
    // payment.
    int paidSoFar = 300;
    for (const Phase& p : phases) {
        // The limit of 1000 frames, 20 s of game time, makes a phase that never starts fail the
        // assertion below instead of hanging the test.
        for (int i = 0; i < 1000 && !(zone.*p.running); ++i) level.frames(1);
        ASSERT_TRUE(zone.*p.running);
        // A few frames into the count, the label must already follow the running value, before
        // anything is paid for it.
        level.frames(3);
        EXPECT_EQ(label(p.label), "+" + std::to_string(zone.dumpingvalue));
        for (int i = 0; i < 1000 && zone.*p.running; ++i) level.frames(1);
        // The flag drops in the same frame as the payment, so the cash can be read as soon as the
        // loop ends.
        const int paid = cash() - paidSoFar;
        expectPaidCount(paid, p.target, p.rate);
        EXPECT_EQ(label(p.label), "+" + std::to_string(paid));
        paidSoFar += paid;
    }
    EXPECT_EQ(zone.cashnmber, paidSoFar);
}

TEST_F(ParkingbarTest, ASecondArrivalPaysAgainAndRepeatsTheCompletionWithoutUnlocking) {
    level.store.setInt(StoreKeys::kLevelNumber, 5);
    level.store.setInt(StoreKeys::kCompare, 5);
    arriveAndComplete();
    const int first = cash();
    const int shownFirst = zone.cashnmber;
    // The bonus phase ran last, so this is the bonus count, which the zone keeps after completing.
    const int lastCount = zone.dumpingvalue;
    // Drops the first completion's ad calls, so the last check sees only those of the second.
    level.ads.net->clearCalls();
    level.contact("Zone", "Truck");
    // 300 for arriving plus the supplement of 200, now for level 6.
    EXPECT_EQ(cash(), first + 500);
    // No time is allowed for counting, only 0.2 s for the three phases to hand over to one
    // another.
    level.gameSeconds(5.0 + 0.2 + 2.0 + 0.2);
    // Every slider already stands at its target: each phase pays the last count once more.
    EXPECT_EQ(cash(), first + 500 + 3 * lastCount);
    // The displayed sum grows by the repeated counts only; the second arrival's 500 goes to the
    // saved cash alone.
    EXPECT_EQ(zone.cashnmber, shownFirst + 3 * lastCount);
    EXPECT_EQ(level.store.getInt(StoreKeys::kLevelNumber), 6);
    EXPECT_EQ(level.calls(), kGameOverAds);
}

TEST_F(ParkingbarTest, APlayerColliderWithoutARigidBodyIsIgnored) {
    level.contact("Zone", "Crate");
    // Longer than the five-second wait, so a routine started by mistake would have shown the panel
    // by now.
    level.gameSeconds(6.0);
    EXPECT_EQ(cash(), 0);
    EXPECT_TRUE(level.shown("VHXCamera"));
    EXPECT_FALSE(level.shown("Canvas/PointsPanel"));
    EXPECT_EQ(zone.runningRoutines(), 0u);
}

TEST_F(ParkingbarTest, APhaseWhoseSliderStandsAtItsTargetEndsAtOncePayingTheLastCount) {
    // The time slider already full: the time phase pays 0 and the stunts phase starts.
    level.get<engine::Slider>("Canvas/PointsPanel/TimeSlider").setValue(100.0f);
    level.contact("Zone", "Truck");
    level.gameSeconds(5.0);
    level.frames(2);
    EXPECT_FALSE(zone.tslider);
    EXPECT_TRUE(zone.sslider);
    EXPECT_EQ(cash(), 300);
    // The stunts slider full as well: it pays what the time phase left, here 0, then bonus.
    LevelRig fresh;
    auto& z = fresh.get<ParkingbarScript>("Zone");
    fresh.get<engine::Slider>("Canvas/PointsPanel/StuntsSlider").setValue(149.0f);
    fresh.contact("Zone", "Truck");
    fresh.gameSeconds(5.0);
    // Stops on the frame where the stunts phase begins, while dumpingvalue still holds the time
    // count; one more frame ends that phase and pays the value again. A time count of 60 would
    // give 300 + 2 x 60 = 420.
    for (int i = 0; i < 1000 && !z.sslider; ++i) fresh.frames(1);
    const int timeCount = z.dumpingvalue;
    fresh.frames(1);
    EXPECT_TRUE(z.bslider);
    EXPECT_EQ(fresh.store.getInt(StoreKeys::kCashIn), 300 + 2 * timeCount);
}

TEST_F(ParkingbarTest, LeavingTheZoneOnlyResetsTheParkingBarWhileTheCountsGoOn) {
    level.contact("Zone", "Truck");
    // Half a second into the time count, about 20 at 40 per second, so the target drawn with the
    // rig's seed must be larger for tslider to be still set below.
    level.gameSeconds(5.5);
    level.leave("Zone", "Truck/Cab");
    EXPECT_TRUE(level.get<engine::Animator>("Zone").getBool("Paint"));
    EXPECT_FLOAT_EQ(level.get<engine::Slider>("Canvas/ParkingBar").value(), 0.0f);
    EXPECT_FALSE(level.shown("Canvas/ParkingBar"));
    EXPECT_TRUE(zone.tslider);
    level.gameSeconds(14.0);
    EXPECT_TRUE(level.shown("Canvas/CompletePanel"));
}

TEST_F(ParkingbarTest, TheButtonDelaySwitchPlaysTheOuterAnimator) {
    for (const int delay : {0, 1}) {
        LevelRig fresh;
        fresh.store.setInt(StoreKeys::kEnableDelayForButtonsOnDialogs, delay);
        fresh.contact("Zone", "Truck");
        // Beyond the 14.2 s that the longest draws can take, so the complete panel is up before
        // the animator is checked.
        fresh.gameSeconds(16.0);
        ASSERT_TRUE(fresh.shown("Canvas/CompletePanel"));
        EXPECT_EQ(fresh.get<engine::Animator>("Canvas/Outer").enabled(), delay == 1);
    }
}

}  // namespace
