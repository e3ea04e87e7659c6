/*
 * Adds the gameplay behaviours to the engine's component types, one call per class. Each add names
 * the concrete class, so a new behaviour needs its header included above as well as its own line
 * in the function.
 */
#include "gameplay/gameplay_components.h"

#include "engine/core/component_types.h"
#include "gameplay/boost_pickup.h"
#include "gameplay/cameras.h"
#include "gameplay/driving_gauges.h"
#include "gameplay/handle_tyre_grip.h"
#include "gameplay/level_failure.h"
#include "gameplay/parkingbar_script.h"
#include "gameplay/player_car.h"

void registerGameplayComponents() {
    engine::ComponentTypes::add<PlayerCar>();
    engine::ComponentTypes::add<ParkingbarScript>();
    engine::ComponentTypes::add<FailScript>();
    engine::ComponentTypes::add<Pplayer>();
    engine::ComponentTypes::add<nos>();
    engine::ComponentTypes::add<newone>();
    engine::ComponentTypes::add<HandleTyreGrip>();
    engine::ComponentTypes::add<camorbit>();
    engine::ComponentTypes::add<SmoothFollow1>();
    engine::ComponentTypes::add<DrivingGauges>();
}
