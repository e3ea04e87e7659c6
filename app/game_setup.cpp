/*
 * Passes the host's runtime and content folder to the vehicle and level setup together with the
 * caller's assets, then registers the other component types and the script commands.
 */
#include "app/game_setup.h"

#include "ads/ad_components.h"
#include "ads/ad_script_commands.h"
#include "flow/flow_components.h"
#include "gameplay/gameplay_components.h"
#include "levels/level_components.h"
#include "levels/playthrough.h"
#include "startup/startup_components.h"
#include "vehicle/vehicle_components.h"

void setUpGame(engine::EngineHost& host, GameAssets& assets) {
    setUpVehicles(host.runtime(), host.options().contentDir, assets.vehicles);
    levels::setUpLevels(host.runtime(), host.options().contentDir, assets.levels);
    // These four take neither host nor assets, unlike the calls around them.
    registerAdComponents();
    registerStartupComponents();
    registerFlowComponents();
    registerGameplayComponents();
    registerAdScriptCommands(host.scriptExtensions());
    levels::addAutopilotScriptCommand(host.scriptExtensions());
    levels::addPlaythroughScriptCommand(host.scriptExtensions());
}
