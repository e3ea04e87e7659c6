// Haul Road: the game. It opens a window to play in; headless runs execute
// scripts on a simulated clock.

#include <iostream>

#include "ads/ad_components.h"
#include "ads/ad_script_commands.h"
#include "app/ad_placeholders.h"
#include "app/crosspromo_script.h"
#include "app/desktop_game.h"
#include "app/game_options.h"
#include "engine/headless/headless_app.h"
#include "engine/render/desktop_app.h"
#include "flow/flow_components.h"
#include "gameplay/gameplay_components.h"
#include "levels/level_components.h"
#include "levels/level_library.h"
#include "levels/playthrough.h"
#include "startup/startup_components.h"
#include "vehicle/vehicle_assets.h"
#include "vehicle/vehicle_components.h"

int main(int argc, char** argv) {
    int exitCode = kExitOk;
    std::optional<GameOptions> parsed =
        parseGameOptions(argc, argv, std::cout, std::cerr, exitCode);
    if (!parsed) return exitCode;
    GameOptions& game = *parsed;

    // Each game folder registers its component types here.
    VehicleAssets vehicleAssets;  // these outlive the engine host that uses them
    levels::LevelLibrary levelLibrary;
    const engine::EngineHost::GameSetup registerGame = [&vehicleAssets, &levelLibrary,
                                                        &game](engine::EngineHost& host) {
        setUpVehicles(host.runtime(), host.options().contentDir, vehicleAssets);
        levels::setUpLevels(host.runtime(), host.options().contentDir, levelLibrary);
        levels::addAutopilotScriptCommand(host.scriptExtensions());
        levels::addPlaythroughScriptCommand(host.scriptExtensions());
        if (game.autopilot) levels::keepAutopilotOn(host.runtime());
        registerAdComponents();
        registerStartupComponents();
        registerFlowComponents();
        registerGameplayComponents();
        registerAdScriptCommands(host.scriptExtensions());
        installSimulatedAdNetwork(host.runtime());
        addCrossPromoScriptCommand(host.scriptExtensions());
    };
    if (!game.runHeadless) {
        game.desktop.overlay = adPlaceholderOverlay();
        addDesktopGameHooks(game.desktop);
        const int result = engine::runDesktop(game.desktop, registerGame, std::cout);
        if (result != engine::kNoDisplay) return result;
        if (!game.headlessFallback) return kExitFailed;
        std::cerr << "haulroad: running headless instead (--headless-fallback)\n";
    }
    return engine::runHeadless(game.headless, registerGame, std::cout);
}
