#include "engine/headless/engine_host.h"

#include "engine/core/log.h"
#include "engine/headless/demo_behaviours.h"
#include "engine/platform/memory_store.h"
#include "engine/serialize/build_settings.h"
#include "engine/serialize/scene_loader.h"
#include "engine/ui/ui_components.h"

namespace engine {

std::filesystem::path defaultContentDir() {
    return HR_CONTENT_DIR;
}

EngineHost::EngineHost(HostOptions options)
    : options_(std::move(options)),
      runtime_(std::make_unique<Runtime>()),
      store_(std::make_unique<MemoryStore>()) {
    runtime_->setGuiPassesPerFrame(options_.guiPasses);
    runtime_->provide<Store>(store_.get());
}

EngineHost::~EngineHost() {
    // Scene objects may still use the store while they are destroyed.
    runtime_.reset();
}

bool EngineHost::prepare(const GameSetup& setup) {
    registerUiComponents();
    registerDemoComponents();
    if (setup) setup(*this);
    std::string error;
    const auto settings = loadBuildSettings(options_.contentDir / "build_settings.json", error);
    if (!settings) {
        Log::error(error);
        return false;
    }
    runtime_->scenes().setBuildOrder(settings->scenes);
    runtime_->scenes().setLoader(SceneLoader(options_.contentDir));
    return true;
}

bool EngineHost::loadStartScene(const std::string& scene) {
    return scene.empty() ? runtime_->scenes().loadSceneNow(0)
                         : runtime_->scenes().loadSceneNow(scene);
}

}  // namespace engine
