/*
 * Builds level roads in a headless engine and compares them with the route computed from the same
 * level file. The fixture loads the level library and a scene before each test; roadFor then adds
 * a road on a shown or hidden object. Building happens while the runtime steps, so the tests step
 * it before they look at piece counts, ray hits or the log.
 */
#include "levels/level_road.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/headless/engine_host.h"
#include "engine/physics/physics_world.h"
#include "levels/level_components.h"
#include "levels/level_library.h"
#include "levels/route.h"

namespace levels {
namespace {

struct LevelRoadTest : ::testing::Test {
    LevelLibrary library;
    engine::EngineHost host{[] {
        engine::HostOptions options;
        options.contentDir = engine::defaultContentDir();
        return options;
    }()};

    void SetUp() override {
        ASSERT_TRUE(host.prepare([this](engine::EngineHost& h) {
            setUpLevels(h.runtime(), h.options().contentDir, library);
        }));
        ASSERT_TRUE(host.loadStartScene("demo"));
    }

    LevelRoad& roadFor(int level, bool shown) {
        engine::GameObject& object = host.runtime().createObject("Level");
        // Set before the component is added, so a hidden road is never active, not even for a
        // moment.
        object.setActive(shown);
        auto* road = object.addComponent<LevelRoad>();
        road->level = level;
        return *road;
    }
};

TEST_F(LevelRoadTest, EveryShippedLevelLoads) {
    for (int n = 0; n < LevelLibrary::kLevelCount; ++n) EXPECT_NE(library.level(n), nullptr) << n;
}

TEST_F(LevelRoadTest, TheRoadIsBuiltWhenShownAndTrucksStandOnItAlongTheRoute) {
    LevelRoad& road = roadFor(7, false);
    host.runtime().step(0.02);
    EXPECT_EQ(road.builtPieces(), 0) << "hidden content builds nothing";

    road.gameObject().setActive(true);
    host.runtime().step(0.02);
    host.runtime().step(0.02);
    const LevelFile& file = *library.level(7);
    const int gaps = static_cast<int>(
        std::count_if(file.pieces.begin(), file.pieces.end(),
                      [](const RoutePiece& p) { return p.kind == PieceKind::Gap; }));
    // A gap is a piece of the route but has no deck, so it is left out of the count.
    EXPECT_EQ(road.builtPieces(), static_cast<int>(file.pieces.size()) - gaps);

    // Straight down onto the centre line, every 25 m: the deck is there at the route's
    // height, except over the gaps.
    const Route route(file);
    for (float d = 5.0f; d < route.length(); d += 25.0f) {
        const RouteSample s = route.at(d);
        engine::RayQuery ray;
        // From 3 m above the route to 3 m below it, enough to find a deck that is too high or too
        // low and let the height check report it.
        ray.origin = s.position + engine::Vec3(0, 3, 0);
        ray.maxDistance = 6.0f;
        engine::RaycastHit hit;
        const bool found = host.physics().raycast(ray, hit);
        // Works both ways: a hole in the road fails, and so does a deck across a gap.
        EXPECT_EQ(found, s.onRoad) << "at " << d << " m";
        if (found && s.onRoad) {
            EXPECT_NEAR(hit.point.y, s.position.y, 0.05f) << "at " << d << " m";
        }
    }
}

TEST_F(LevelRoadTest, AnUnknownLevelBuildsNothingAndSaysSo) {
    LevelRoad& road = roadFor(42, true);
    host.runtime().step(0.02);
    EXPECT_EQ(road.builtPieces(), 0);
    // The quoted name is the one roadFor gives its object.
    EXPECT_TRUE(engine::Log::containsSince("LevelRoad on 'Level': no level 42 to build", 0));
}

}  // namespace
}  // namespace levels
