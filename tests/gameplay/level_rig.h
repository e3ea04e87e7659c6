#pragma once
// A small level for the gameplay behaviours: the fixture scene "Level" with its
// truck, zones, panels and pickups, on a runtime with physics, an in-memory saved game,
// a seeded random source and the recording ad network. Contacts are handed to the
// behaviours as the physics layer hands them; frames run on a simulated clock.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/memory_store.h"
#include "engine/serialize/scene_loader.h"
#include "engine/ui/ui_components.h"
#include "engine/visual/visual_components.h"
#include "gameplay/boost_pickup.h"
#include "gameplay/gameplay_components.h"
#include "tests/ads/ad_rig.h"
#include "vehicle/vehicle_components.h"

namespace gameplay::testing {

using Texts = std::vector<std::string>;

/// The ads at the end of a level, with the rig's placements: the interstitial (and the
/// next one requested), the big banner in place of the standard one, the second banner.
inline const Texts kGameOverAds = {
    R"(showInterstitialAd("end"))", R"(requestInterstitialAd("end", "", ""))",
    R"(showBanner("ban", false))", R"(showBanner("big", true))", R"(showBanner("ban2", true))"};

struct LevelRig {
    static constexpr double kFrame = 0.02;

    ads::testing::AdRig ads;
    engine::PhysicsWorld physics;  // outlives the runtime's objects
    engine::MemoryStore store;
    engine::Random random{7};
    engine::Runtime rt;

    LevelRig() {
        engine::registerUiComponents();
        engine::registerVisualComponents();
        engine::registerPhysicsComponents();
        registerVehicleComponents();
        registerGameplayComponents();
        ads::testing::AdRig::applyConfiguration();
        nos::resetForTests();
        physics.install(rt);
        rt.provide<engine::Store>(&store);
        rt.provide<engine::Random>(&random);
        rt.scenes().setLoader(
            engine::SceneLoader(std::filesystem::path(HR_TEST_FIXTURES) / "gameplay"));
        EXPECT_TRUE(rt.scenes().loadSceneNow("Level"));
        frames(1);  // every behaviour has started
    }
    ~LevelRig() { nos::resetForTests(); }
    LevelRig(const LevelRig&) = delete;
    LevelRig& operator=(const LevelRig&) = delete;

    engine::GameObject& object(const std::string& path) {
        engine::GameObject* o = rt.scenes().activeScene()->findByPath(path);
        if (!o) ADD_FAILURE() << "no object " << path;
        return *o;
    }
    template <class T>
    T& get(const std::string& path) {
        T* c = object(path).getComponent<T>();
        if (!c) ADD_FAILURE() << path << " has no " << T::kTypeName;
        return *c;
    }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }

    /// `at` hears that the collider of `other` started touching it, as after a physics step.
    void contact(const std::string& at, const std::string& other) {
        auto* collider = object(other).getComponent<engine::Collider>();
        ASSERT_NE(collider, nullptr) << other;
        rt.deliverTrigger(object(at), *collider, true);
    }
    void leave(const std::string& at, const std::string& other) {
        rt.deliverTrigger(object(at), *object(other).getComponent<engine::Collider>(), false);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ads.now += kFrame;
            rt.step(kFrame);
        }
    }
    /// Runs frames until `seconds` of game time have passed.
    void gameSeconds(double seconds) {
        const double until = rt.time().time() + seconds;
        while (rt.time().time() + 1e-9 < until) frames(1);
    }
    Texts calls() { return ads.calls(); }
};

}  // namespace gameplay::testing
