#pragma once
// Makes the vehicle controller's components known to scene files and gives a
// runtime the vehicles' shared assets.

#include <filesystem>

namespace engine {
class Runtime;
}
class VehicleAssets;

void registerVehicleComponents();

/// Registers the components, loads `assets` from the content folder (a failed asset is
/// logged and keeps its defaults) and offers them to `runtime`. `assets` must outlive it.
void setUpVehicles(engine::Runtime& runtime, const std::filesystem::path& contentDir,
                   VehicleAssets& assets);
