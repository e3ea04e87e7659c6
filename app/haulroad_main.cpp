// Haul Road: the game. It opens a window to play in; headless runs execute
// scripts on a simulated clock.

#include <iostream>

#include "ads/ad_components.h"
#include "app/ad_placeholders.h"
#include "app/crosspromo_script.h"
#include "app/desktop_game.h"
#include "app/game_options.h"
#include "app/game_setup.h"
#include "engine/core/guarded_main.h"
#include "engine/headless/headless_app.h"
#include "engine/render/desktop_app.h"
#include "levels/level_components.h"

namespace {

int run(int argc, char** argv) {
    int exitCode = kExitOk;
    std::optional<GameOptions> parsed =
        parseGameOptions(argc, argv, std::cout, std::cerr, exitCode);
    // The parser has already set the code: 0 after help or version, 2 after a refusal.
    if (!parsed) return exitCode;
    GameOptions& game = *parsed;

    GameAssets assets;  // outlives the engine host that uses it
    // Captures by reference, so assets and game must live until the last run call below returns;
    // the window run and the fallback share this one setup.
    const engine::EngineHost::GameSetup registerGame = [&assets, &game](engine::EngineHost& host) {
        setUpGame(host, assets);
        installSimulatedAdNetwork(host.runtime());
        addCrossPromoScriptCommand(host.scriptExtensions());
        if (game.autopilot) levels::keepAutopilotOn(host.runtime());
    };
    if (!game.runHeadless) {
        game.desktop.overlay = adPlaceholderOverlay();
        addDesktopGameHooks(game.desktop);
        const int result = engine::runDesktop(game.desktop, registerGame, std::cout);
        // Only a missing display goes on to the fallback check; any other result, failures
        // included, becomes the exit code.
        if (result != engine::kNoDisplay) return result;
        if (!game.headlessFallback) return kExitFailed;
        std::cerr << "haulroad: running headless instead (--headless-fallback)\n";
    }
    // Reached with --headless or after the fallback; the parser filled game.headless in both
    // cases.
    return engine::runHeadless(game.headless, registerGame, std::cout);
}

}  // namespace

int main(int argc, char** argv) {
    return engine::runGuardedMain("haulroad", [&] { return run(argc, argv); });
}
