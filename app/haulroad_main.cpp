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
    CLI11_PARSE(app, argc, argv);

    if (!script.empty()) options.script = script;
    if (!headless) {
        std::cerr << "haulroad: this build has no desktop window yet; running headless\n";
    }
    // Each game folder registers its component types here.
    const engine::EngineHost::GameSetup registerGame = [](engine::EngineHost&) {};
    return engine::runHeadless(options, registerGame, std::cout);
}
