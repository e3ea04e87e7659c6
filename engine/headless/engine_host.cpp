/*
 * Builds the services a run needs, hands the runtime plain pointers to them, then reads the
 * content's settings and loads the first scene. The host keeps ownership of what it provides, so
 * the runtime has to be destroyed before the services. prepare must succeed before loadStartScene,
 * because it sets the build order and the loader that scenes come from. Values given in the
 * options override those read from the build settings.
 */
#include "engine/headless/engine_host.h"

#include "engine/core/log.h"
#include "engine/headless/demo_behaviours.h"
#include "engine/physics/physics_components.h"
#include "engine/platform/memory_store.h"
#include "engine/platform/sqlite_store.h"
#include "engine/serialize/asset_loader.h"
#include "engine/serialize/build_settings.h"
#include "engine/serialize/scene_loader.h"
#include "engine/ui/ui_components.h"
#include "engine/visual/visual_components.h"

namespace engine {

std::filesystem::path defaultContentDir() {
    return HR_CONTENT_DIR;
}

namespace {

std::unique_ptr<Store> openStore(const std::filesystem::path& dataDir) {
    if (dataDir.empty()) return std::make_unique<MemoryStore>();
    return std::make_unique<SqliteStore>(dataDir / SqliteStore::kFileName);
}

/// The first line of `file`: a passphrase kept in a file never shows in the process list.
std::optional<std::string> readPassphrase(const std::filesystem::path& file, std::string& error) {
    std::optional<std::string> text = PlatformFiles::readText(file);
    if (!text) {
        error = file.string() + ": cannot read the passphrase file";
        return std::nullopt;
    }
    // Without a newline find gives npos and substr keeps the whole text.
    std::string line = text->substr(0, text->find('\n'));
    // A file with CRLF line ends leaves a '\r' here, which would otherwise become part of the
    // passphrase.
    if (line.ends_with('\r')) line.pop_back();
    if (line.empty()) {
        error = file.string() + ": the passphrase file is empty";
        return std::nullopt;
    }
    return line;
}

std::filesystem::path orDefault(const std::filesystem::path& chosen, const char* built) {
    return chosen.empty() ? std::filesystem::path(built) : chosen;
}

}  // namespace

// Members are initialised in the order the class declares them, so options_ is filled before the
// store, the files and the random source read it.
EngineHost::EngineHost(HostOptions options)
    : options_(std::move(options)),
      runtime_(std::make_unique<Runtime>()),
      store_(openStore(options_.dataDir)),
      web_(std::make_unique<Web>()),
      files_(std::make_unique<PlatformFiles>(
          orDefault(options_.streamingAssetsDir, HR_STREAMING_ASSETS_DIR),
          orDefault(options_.resourcesDir, HR_RESOURCES_DIR), options_.dataDir)),
      random_(options_.seed.value_or(Random::freshSeed())) {
    runtime_->setGuiPassesPerFrame(options_.guiPasses);
    runtime_->provide<Store>(store_.get());
    runtime_->provide<Web>(web_.get());
    runtime_->provide<Reachability>(&reachability_);
    runtime_->provide<AppInfo>(&appInfo_);
    runtime_->provide<PlatformFiles>(files_.get());
    runtime_->provide<SpriteLibrary>(&sprites_);
    reachability_.setOverride(options_.network);
    runtime_->hooks().pollPlatform = [web = web_.get()] { web->poll(); };
    physics_ = std::make_unique<PhysicsWorld>();
    physics_->install(*runtime_);
    runtime_->provide<Input>(&input_);
    runtime_->provide<Links>(&links_);
    runtime_->provide<Application>(&application_);
    runtime_->provide<Random>(&random_);
    // A run without --seed can still be repeated with the seed it names here.
    Log::info("random seed " + std::to_string(random_.seed()));
    runtime_->hooks().pollInput = [input = &input_] { input->beginFrame(); };
}

// Members are destroyed in reverse order of declaration, so without this reset runtime_ would
// outlast the store, the web service and the physics world.
EngineHost::~EngineHost() {
    // Scene objects may still use the platform services while they are destroyed.
    runtime_.reset();
}

bool EngineHost::prepare(const GameSetup& setup) {
    registerUiComponents();
    registerVisualComponents();
    registerDemoComponents();
    registerPhysicsComponents();
    // Named physics materials; without the asset every surface is the default one.
    const auto materials = options_.contentDir / "assets" / "Physics Materials.json";
    std::string materialsError;
    // A missing file is no error, and one that fails to load is only logged; neither stops the
    // run.
    if (std::filesystem::exists(materials) &&
        !loadAsset(materials, physics_->materials(), materialsError))
        Log::error(materialsError);
    // The engine's own component types are registered by now, but appInfo_ still holds its
    // defaults, and anything setup writes to it is replaced below.
    if (setup) setup(*this);
    std::string error;
    const auto settings = loadBuildSettings(options_.contentDir / "build_settings.json", error);
    if (!settings) {
        Log::error(error);
        return false;
    }
    auto info = AppInfo::fromBuildSettings(settings->document, error);
    if (!info) {
        Log::error(error);
        return false;
    }
    // Assigns into the member whose address the runtime got in the constructor, so that pointer
    // now leads to the loaded values. The overrides have to follow, or this would wipe them.
    appInfo_ = std::move(*info);
    appInfo_.platform = options_.platform.value_or(PlatformKind::Linux);
    if (options_.iconServerUrl) appInfo_.iconServerUrl = *options_.iconServerUrl;
    if (!options_.passphraseFile.empty()) {
        std::optional<std::string> passphrase = readPassphrase(options_.passphraseFile, error);
        // An unreadable or empty file ends the preparation instead of falling back to the build's
        // passphrase.
        if (!passphrase) {
            Log::error(error);
            return false;
        }
        appInfo_.cipherPassphrase = std::move(*passphrase);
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
