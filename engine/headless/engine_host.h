#pragma once
// Puts an engine together for a run: the runtime, the store, the component
// types, the build order and the scene loader over the content folder. The
// headless runner and the desktop player both start from one of these.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/headless/script_extensions.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/app_info.h"
#include "engine/platform/application.h"
#include "engine/platform/input.h"
#include "engine/platform/links.h"
#include "engine/platform/platform_files.h"
#include "engine/platform/reachability.h"
#include "engine/platform/store.h"
#include "engine/platform/web.h"
#include "engine/visual/sprite_library.h"

namespace engine {

struct HostOptions {
    std::filesystem::path contentDir;          ///< holds build_settings.json, scenes/ and assets/
    std::filesystem::path dataDir;             ///< the store's folder; empty: in memory
    std::filesystem::path streamingAssetsDir;  ///< empty: the one this build made
    std::filesystem::path resourcesDir;        ///< empty: the one this build made
    /// A file whose first line replaces the build's cipher passphrase; empty: the build's.
    std::filesystem::path passphraseFile;
    int guiPasses = 1;
    std::optional<NetworkReachability> network;  ///< forced reachability, else the interfaces'
    std::optional<PlatformKind> platform;        ///< forced platform kind, else this machine's
    /// Replaces the build's cross-promotion server address for this run.
    std::optional<std::string> iconServerUrl;
    /// Seed of the game's random source; unset: a fresh one each run (logged).
    std::optional<std::uint32_t> seed;
};

/// The content folder this build was made from.
std::filesystem::path defaultContentDir();

class EngineHost {
public:
    /// Registers the game's component types and services before the first scene loads.
    using GameSetup = std::function<void(EngineHost&)>;

    explicit EngineHost(HostOptions options);
    ~EngineHost();

    /// Reads the build order and sets up the loader; false (logged) when the content is unusable.
    bool prepare(const GameSetup& setup);
    /// Loads `scene` (a name, or empty for the first scene of the build order).
    bool loadStartScene(const std::string& scene);

    Runtime& runtime() { return *runtime_; }
    Store& store() { return *store_; }
    Web& web() { return *web_; }
    Reachability& reachability() { return reachability_; }
    AppInfo& appInfo() { return appInfo_; }
    PlatformFiles& files() { return *files_; }
    PhysicsWorld& physics() { return *physics_; }
    Input& input() { return input_; }
    Links& links() { return links_; }
    SpriteLibrary& sprites() { return sprites_; }
    /// Whether game code asked the application to end.
    Application& application() { return application_; }
    Random& random() { return random_; }
    /// Commands and print topics the game adds to scripts (registered in its setup).
    ScriptExtensions& scriptExtensions() { return scriptExtensions_; }
    const HostOptions& options() const { return options_; }

private:
    HostOptions options_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Web> web_;
    Reachability reachability_;
    AppInfo appInfo_;
    std::unique_ptr<PlatformFiles> files_;
    std::unique_ptr<PhysicsWorld> physics_;  // outlives the runtime's objects (see ~EngineHost)
    Input input_;
    Links links_;
    SpriteLibrary sprites_;
    Application application_;
    Random random_;
    ScriptExtensions scriptExtensions_;
};

}  // namespace engine
