// Scene files: any text loads as a scene or fails with one error line. A loaded
// scene runs a few frames with physics and is then replaced, as a level is.

#include <memory>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/headless/demo_behaviours.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/serialize/scene_loader.h"
#include "engine/ui/ui_components.h"
#include "engine/visual/visual_components.h"
#include "fuzz/fuzz_support.h"
#include "vehicle/vehicle_assets.h"
#include "vehicle/vehicle_components.h"

namespace {

constexpr int kFrames = 3;

struct World {
    engine::PhysicsWorld physics;  // outlives the runtime's objects
    VehicleAssets assets;
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
    std::string text;

    World() {
        engine::registerUiComponents();
        engine::registerVisualComponents();
        engine::registerDemoComponents();
        engine::registerPhysicsComponents();
        setUpVehicles(*runtime, HR_CONTENT_DIR, assets);
        physics.install(*runtime);
        runtime->scenes().setLoader([this](engine::Runtime& rt, engine::Scene& scene) {
            return scene.name() == "Empty" ||
                   engine::SceneLoader::loadText(rt, scene, text, "fuzz.scene.json");
        });
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::quietLog();
    static World world;
    world.text = std::string(fuzzing::asText(data, size));
    engine::Runtime& rt = *world.runtime;
    if (rt.scenes().loadSceneNow("Fuzz")) {
        for (int i = 0; i < kFrames; ++i) rt.step(0.02);
    }
    rt.scenes().loadSceneNow("Empty");
    rt.step(0.02);
    fuzzing::forgetLog();
    return 0;
}
