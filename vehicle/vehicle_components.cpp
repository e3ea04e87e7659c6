/*
 * Registers the vehicle component types and prepares the shared assets in one call at start-up.
 * Registration comes first, then loading, then handing the assets to the runtime.
 */
#include "vehicle/vehicle_components.h"

#include <string>

#include "engine/core/component_types.h"
#include "engine/core/log.h"
#include "vehicle/car_controller.h"
#include "vehicle/mobile_buttons.h"
#include "vehicle/truck_recovery.h"
#include "vehicle/ui_controller.h"
#include "vehicle/vehicle_assets.h"
#include "vehicle/vhx_camera.h"
#include "vehicle/wheel_collider.h"

void registerVehicleComponents() {
    engine::ComponentTypes::add<VHX_CarControllerV3>();
    engine::ComponentTypes::add<VHX_WheelCollider>();
    engine::ComponentTypes::add<VHX_Camera>();
    engine::ComponentTypes::add<VHX_UIController>();
    engine::ComponentTypes::add<VHX_MobileButtons>();
    engine::ComponentTypes::add<TruckRecovery>();
}

void setUpVehicles(engine::Runtime& runtime, const std::filesystem::path& contentDir,
                   VehicleAssets& assets) {
    registerVehicleComponents();
    std::string error;
    // A failed load is logged but does not stop the set-up: the assets are still provided, with
    // whatever did load.
    if (!assets.load(contentDir, error)) engine::Log::error(error);
    assets.provideTo(runtime);
}
