// Haul Road: the game. Headless runs execute scripts on a simulated clock.

#include <CLI/CLI.hpp>
#include <iostream>

#include "engine/headless/headless_app.h"
#include "engine/platform/data_paths.h"

int main(int argc, char** argv) {
    CLI::App app{"Haul Road, a truck-delivery game"};
    engine::HeadlessOptions options;
    options.host.contentDir = engine::defaultContentDir();
    options.host.dataDir = engine::defaultDataDir();
    std::string script;
    bool headless = false;

    app.add_flag("--headless", headless, "Run without a window on a simulated clock");
    app.add_option("--script", script, "Headless script to run (default: the demo)")
        ->check(CLI::ExistingFile);
    app.add_option("--data-dir", options.host.dataDir, "Folder for saved data");
    app.add_option("--content-dir", options.host.contentDir, "Folder with scenes and assets")
        ->check(CLI::ExistingDirectory);
    app.add_option("--frame-dt", options.frameSeconds, "Seconds per simulated frame")
        ->check(CLI::Range(1e-4, 1.0));
    app.add_option("--gui-passes", options.host.guiPasses, "Immediate-mode GUI passes per frame")
        ->check(CLI::Range(1, 16));
    app.add_option("--scene", options.startScene,
                   "Scene to start in (default: the first of the build)");
    app.add_flag("--quiet", options.quiet, "Do not echo log lines to stderr");
    std::string network;
    app.add_option("--network", network, "Force the network state: offline, lan or carrier")
        ->check(CLI::IsMember({"offline", "lan", "carrier"}));
    std::string platform;
    app.add_option("--platform", platform, "Behave as on this platform: android or linux")
        ->check(CLI::IsMember({"android", "linux"}));
    app.add_option("--streaming-assets", options.host.streamingAssetsDir,
                   "Folder of the shipped assets")
        ->check(CLI::ExistingDirectory);
    app.add_option("--resources", options.host.resourcesDir, "Folder of the packaged resources")
        ->check(CLI::ExistingDirectory);
    CLI11_PARSE(app, argc, argv);

    if (!network.empty()) options.host.network = engine::parseNetworkReachability(network);
    if (!platform.empty()) options.host.platform = engine::parsePlatformKind(platform);

    if (!script.empty()) options.script = script;
    if (!headless) {
        std::cerr << "haulroad: this build has no desktop window yet; running headless\n";
    }
    // Each game folder registers its component types here.
    const engine::EngineHost::GameSetup registerGame = [](engine::EngineHost&) {};
    return engine::runHeadless(options, registerGame, std::cout);
}
