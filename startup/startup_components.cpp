/*
 * Makes GameStartScript known to the engine's component registry through one explicit call.
 */
#include "startup/startup_components.h"

#include "engine/core/component_types.h"
#include "startup/game_start_script.h"

void registerStartupComponents() {
    engine::ComponentTypes::add<GameStartScript>();
}
