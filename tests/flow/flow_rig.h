#pragma once
// The real menu or gameplay scene in an engine host with an in-memory saved game,
// the game's components, and a recording ad network whose placements all have
// identifiers of their own.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ad_components.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/headless/engine_host.h"
#include "flow/flow_components.h"
#include "gameplay/gameplay_components.h"
#include "levels/level_components.h"
#include "levels/level_library.h"
#include "startup/ad_ids.h"
#include "tests/ads/ad_rig.h"
#include "vehicle/vehicle_assets.h"
#include "vehicle/vehicle_components.h"

namespace flow::testing {

using Texts = std::vector<std::string>;

/// One row of an operation's expected ad calls, in order.
struct OperationAdCalls {
    const char* operation;
    Texts calls;
};

struct FlowRig : ::testing::Test {
    ads::testing::AdRig ads;  // first: outlives the scene's ad calls
    VehicleAssets vehicleAssets;
    levels::LevelLibrary levelLibrary;
    std::unique_ptr<engine::EngineHost> host;
    std::uint64_t logMark = 0;

    void SetUp() override {
        ads::testing::AdRig::applyConfiguration();
        PelAdSdk::AdIDs::_LevelSelectionId = "levels";
        PelAdSdk::AdIDs::_ModeSelectionId = "modes";
        PelAdSdk::AdIDs::_SingleVSMultiplayerId = "single";
        engine::HostOptions options;
        options.contentDir = engine::defaultContentDir();
        host = std::make_unique<engine::EngineHost>(options);
        ASSERT_TRUE(host->prepare([this](engine::EngineHost& h) {
            setUpVehicles(h.runtime(), h.options().contentDir, vehicleAssets);
            registerAdComponents();
            registerFlowComponents();
            registerGameplayComponents();
            levels::setUpLevels(h.runtime(), h.options().contentDir, levelLibrary);
        }));
        logMark = engine::Log::lastSerial();
    }
    void TearDown() override { host.reset(); }

    engine::Runtime& rt() { return host->runtime(); }
    engine::Store& store() { return host->store(); }

    /// Loads the scene and runs its first frame (its start sequence).
    void open(const char* scene) {
        ASSERT_TRUE(rt().scenes().loadSceneNow(scene));
        rt().step(0.02);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt().step(0.02);
    }
    engine::GameObject& object(const std::string& path) {
        engine::GameObject* o = rt().scenes().activeScene()->findByPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    /// Runs "Type.Operation" on the object at `path`, as a control bound to it would.
    void press(const std::string& path, const std::string& binding, engine::Value argument = {}) {
        std::string error;
        ASSERT_TRUE(engine::invokeOperation(object(path), binding, argument, error)) << error;
    }
    std::vector<std::string> adCalls() { return ads.calls(); }
    bool logged(const char* line) const { return engine::Log::containsSince(line, logMark); }
};

}  // namespace flow::testing
