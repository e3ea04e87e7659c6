// Haul Road: the game. It opens a window when there is a display; headless runs
// execute scripts on a simulated clock.

#include <CLI/CLI.hpp>
#include <iostream>

#include "ads/ad_components.h"
#include "ads/ad_script_commands.h"
#include "app/ad_placeholders.h"
#include "app/crosspromo_script.h"
#include "app/desktop_game.h"
#include "engine/headless/headless_app.h"
#include "engine/platform/data_paths.h"
#include "engine/render/desktop_app.h"
#include "flow/flow_components.h"
#include "gameplay/gameplay_components.h"
#include "startup/startup_components.h"
#include "vehicle/vehicle_assets.h"
#include "vehicle/vehicle_components.h"

int main(int argc, char** argv) {
    CLI::App app{"Haul Road, a truck-delivery game"};
    engine::HeadlessOptions options;
    options.host.contentDir = engine::defaultContentDir();
    options.host.dataDir = engine::defaultDataDir();
    std::string script;
    bool headless = false;
    engine::DesktopOptions desktop;

    app.add_flag("--headless", headless, "Run without a window on a simulated clock");
    app.add_option("--script", script, "Script to run (headless default: the demo)")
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
    app.add_option("--passphrase-file", options.host.passphraseFile,
                   "File whose first line replaces the build's cipher passphrase")
        ->check(CLI::ExistingFile);
    std::string iconServer;
    app.add_option("--icon-server", iconServer,
                   "Address of the cross-promotion picture server (ends in /) for this run");
    std::uint32_t seed = 0;
    CLI::Option* seedOption =
        app.add_option("--seed", seed, "Seed of the game's chance (default: a fresh one)");
    app.add_flag("--realtime", options.realtime,
                 "Headless: pace frames to the wall clock instead of simulating them");
    std::string windowed;
    app.add_option("--windowed", windowed, "Window size WxH (default 1280x720)");
    app.add_flag("--fullscreen", desktop.window.fullscreen, "Fill the screen");
    std::string screenshot;
    app.add_option("--screenshot", screenshot, "Write a PNG of frame --frames, then quit");
    app.add_option("--frames", desktop.frames, "Quit after this many frames")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--stats", desktop.stats, "Print CPU time per frame by part at the end");
    CLI11_PARSE(app, argc, argv);

    if (!network.empty()) options.host.network = engine::parseNetworkReachability(network);
    if (!platform.empty()) options.host.platform = engine::parsePlatformKind(platform);
    if (!script.empty()) options.script = script;
    if (!iconServer.empty()) options.host.iconServerUrl = iconServer;
    if (seedOption->count() > 0) options.host.seed = seed;
    if (!windowed.empty() && std::sscanf(windowed.c_str(), "%dx%d", &desktop.window.width,
                                         &desktop.window.height) != 2) {
        std::cerr << "haulroad: --windowed wants WxH, for example 1280x720\n";
        return 2;
    }

    // Each game folder registers its component types here.
    VehicleAssets vehicleAssets;  // outlives the engine host that uses it
    const engine::EngineHost::GameSetup registerGame = [&vehicleAssets](engine::EngineHost& host) {
        setUpVehicles(host.runtime(), host.options().contentDir, vehicleAssets);
        registerAdComponents();
        registerStartupComponents();
        registerFlowComponents();
        registerGameplayComponents();
        registerAdScriptCommands(host.scriptExtensions());
        installSimulatedAdNetwork(host.runtime());
        addCrossPromoScriptCommand(host.scriptExtensions());
    };
    if (!headless) {
        desktop.host = options.host;
        desktop.startScene = options.startScene;
        desktop.script = options.script;
        desktop.frameSeconds = options.frameSeconds;
        desktop.quiet = options.quiet;
        desktop.overlay = adPlaceholderOverlay();
        addDesktopGameHooks(desktop);
        if (!screenshot.empty()) desktop.screenshot = screenshot;
        const int result = engine::runDesktop(desktop, registerGame, std::cout);
        if (result != engine::kNoDisplay) return result;
        std::cerr << "haulroad: no display available; running headless\n";
    }
    return engine::runHeadless(options, registerGame, std::cout);
}
