#pragma once
// The vehicle controller's shared assets for one run: the settings, the ground
// materials and which truck is the current player vehicle. The game loads them
// once and offers them to the runtime; a runtime without them (a test that builds
// a truck in code) gets the defaults of new assets.

#include <filesystem>
#include <string>

#include "engine/core/object.h"
#include "vehicle/ground_materials.h"
#include "vehicle/vhx_settings.h"

namespace engine {
class Runtime;
}

class VHX_CarControllerV3;

class VehicleAssets {
public:
    VHX_Settings settings;
    VHX_GroundMaterials groundMaterials;
    /// The vehicle created last; empty once it is destroyed.
    engine::Ref<VHX_CarControllerV3> currentVehicle;

    /// Reads both assets from contentDir/assets/; a failed asset keeps its defaults and
    /// `error` names it. Returns false when either failed.
    bool load(const std::filesystem::path& contentDir, std::string& error);
    void provideTo(engine::Runtime& runtime);

    /// The runtime's settings, or those of a new asset when it has none.
    static const VHX_Settings& settingsOf(const engine::Runtime& runtime);
    static const VHX_GroundMaterials& groundMaterialsOf(const engine::Runtime& runtime);
};
