// The stunt sequence: the camera handed over and back, time slowed, and the viewpoint
// stage moving on every 0.65 s of game time through the routines.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "gameplay/cameras.h"
#include "gameplay/player_car.h"
#include "tests/gameplay/level_rig.h"
#include "vehicle/vhx_camera.h"

namespace {

using gameplay::testing::LevelRig;

// Drives the truck's stunt sequence through start and end contacts and watches the stage number in
// switcher, the time scale and which camera behaviour is enabled. A start slows time to 0.3 and
// hands the camera to the chase behaviour; routines begun in stage 0 then move the stage through 1
// and 2 back to 0. An end contact advances the stage itself and gives the camera back, but leaves
// pending routines running. Waits are in game time, so during a stunt one 0.02-s frame counts for
// only 0.006 s.
struct PlayerCarTest : ::testing::Test {
    LevelRig level;
    PlayerCar& car = level.get<PlayerCar>("Truck");

    // Both camera behaviours sit on the same object, and a stunt swaps which one is enabled.
    bool followCamera() { return level.get<VHX_Camera>("VHXCamera").enabled(); }
    bool chaseCamera() { return level.get<SmoothFollow1>("VHXCamera").enabled(); }
    /// Game time (since now) of each stage change within `seconds`.
    std::vector<std::pair<double, int>> stageChanges(double seconds) {
        std::vector<std::pair<double, int>> changes;
        const double begin = level.rt.time().time();
        int last = car.switcher;
        while (level.rt.time().time() - begin < seconds) {
            level.frames(1);
            // Compares once per frame, so a change is timed at the end of the frame that made it,
            // up to one frame late.
            if (car.switcher != last) {
                last = car.switcher;
                changes.emplace_back(level.rt.time().time() - begin, last);
            }
        }
        return changes;
    }
};

TEST_F(PlayerCarTest, AStuntSlowsTimeAndCyclesTheViewpointsEvery065SecondsOfGameTime) {
    level.contact("Truck", "StartStunt");
    EXPECT_TRUE(car.checker);
    EXPECT_FLOAT_EQ(level.rt.time().timeScale(), 0.3f);
    EXPECT_FALSE(followCamera());
    EXPECT_TRUE(chaseCamera());

    // Six stages of 0.65 s take 3.9 s, or a little over 3.92 s in whole frames, and a seventh
    // would end after 4.5 s, so 4 s sees exactly six changes.
    const auto changes = stageChanges(4.0);
    const std::vector<int> order = {1, 2, 0, 1, 2, 0};
    ASSERT_EQ(changes.size(), order.size());
    // Each stage lasts 0.65 s of game time, rounded up to whole slowed frames; stage 0 begins
    // with the frame after the change, as its routines start in the frame step.
    const double frame = LevelRig::kFrame * 0.3;
    // The first stage is timed from the contact, each later one from the change before it.
    double stageBegan = 0.0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(changes[i].second, order[i]) << i;
        EXPECT_GE(changes[i].first - stageBegan, 0.65 - 1e-6) << i;
        EXPECT_LE(changes[i].first - stageBegan, 0.65 + 2.5 * frame) << i;
        stageBegan = changes[i].first;
    }
}

TEST_F(PlayerCarTest, TheCameraGlidesToTheStageViewpointLookingAtTheTruck) {
    level.contact("Truck", "StartStunt");
    const engine::Vec3 viewpoint = level.object("StuntPointOne").transform().position();
    engine::Transform& camera = level.object("VHXCamera").transform();
    const float before = glm::distance(camera.position(), viewpoint);
    // 20 slowed frames are 0.12 s of game time, well inside stage 0, so the first viewpoint is
    // still the goal.
    level.frames(20);
    EXPECT_LT(glm::distance(camera.position(), viewpoint), before * 0.8f);
    const engine::Vec3 toTruck = glm::normalize(-camera.position());  // the truck is at 0
    // A cosine above 0.9999 keeps the view within about 0.8 degrees of the truck.
    EXPECT_GT(glm::dot(camera.forward(), toTruck), 0.9999f);
}

TEST(PlayerCarEndStuntTest, GivesTheCameraBackAndAdvancesTheStageWithOrWithoutAStunt) {
    struct Case {
        int stage;
        bool stunt;
        int after;
    };
    const Case cases[] = {{0, false, 1}, {1, false, 2}, {2, false, 0}, {0, true, 1}, {2, true, 0}};
    for (const Case& c : cases) {
        LevelRig fresh;
        PlayerCar& truck = fresh.get<PlayerCar>("Truck");
        if (c.stunt) fresh.contact("Truck", "StartStunt");
        // Set after the start and with no frame run before the end contact, so the step to the
        // next stage comes from that contact and not from a routine.
        truck.switcher = c.stage;
        fresh.contact("Truck", "EndStunt");
        EXPECT_EQ(truck.switcher, c.after) << c.stage << " " << c.stunt;
        EXPECT_FALSE(truck.checker);
        EXPECT_FLOAT_EQ(fresh.rt.time().timeScale(), 1.0f);
        EXPECT_TRUE(fresh.get<VHX_Camera>("VHXCamera").enabled());
        EXPECT_FALSE(fresh.get<SmoothFollow1>("VHXCamera").enabled());
    }
}

TEST_F(PlayerCarTest, AStuntBegunInStageOneWithNoRoutinePendingStaysThere) {
    level.contact("Truck", "EndStunt");  // no stunt: the stage moves to 1
    level.contact("Truck", "StartStunt");
    // Long enough for seven stages had the cycle been running. Only stage 0 starts the routines,
    // so a stunt that begins in stage 1 holds the second viewpoint and the camera settles there.
    level.gameSeconds(5.0);
    EXPECT_EQ(car.switcher, 1);
    EXPECT_EQ(car.runningRoutines(), 0u);
    const engine::Vec3 viewpoint = level.object("StuntPointTwo").transform().position();
    EXPECT_LT(glm::distance(level.object("VHXCamera").transform().position(), viewpoint), 0.01f);
}

TEST_F(PlayerCarTest, AStuntEndedInStageOneFinishesItsPendingRoutinesAtStageZero) {
    level.contact("Truck", "StartStunt");
    // The first change comes at about 0.65 s, leaving the routine for stage 1 pending until about
    // 1.3 s.
    level.gameSeconds(0.8);  // into stage 1
    ASSERT_EQ(car.switcher, 1);
    level.contact("Truck", "EndStunt");
    EXPECT_EQ(car.switcher, 2);
    level.gameSeconds(0.7);
    EXPECT_EQ(car.switcher, 2);  // the pending Onesec1 set 2 again
    // Reaches 2.8 s in all, past the last pending change at about 1.96 s. With the stunt over,
    // arriving at stage 0 starts no new routines.
    level.gameSeconds(1.3);
    EXPECT_EQ(car.switcher, 0);
    EXPECT_EQ(car.runningRoutines(), 0u);
}

TEST_F(PlayerCarTest, ContactsOfOtherTagsAndASecondStartChangeOnlyWhatTheyShould) {
    level.contact("Truck", "Fence");
    EXPECT_FALSE(car.checker);
    EXPECT_TRUE(followCamera());
    level.contact("Truck", "StartStunt");
    // Moves the scale away from 0.3, so the check below proves that a second start sets it again.
    level.rt.time().setTimeScale(0.5f);
    level.contact("Truck", "StartStunt");
    EXPECT_FLOAT_EQ(level.rt.time().timeScale(), 0.3f);
    EXPECT_TRUE(car.checker);
}

TEST_F(PlayerCarTest, ChangeCameraPositionOnlyLogsTheStage) {
    // Marks the end of the log so far, so that only messages written after this point can match.
    const auto since = engine::Log::lastSerial();
    car.switcher = 2;
    car.changeCameraPosition();
    EXPECT_TRUE(engine::Log::containsSince("value2", since));
    EXPECT_EQ(car.switcher, 2);
}

}  // namespace
