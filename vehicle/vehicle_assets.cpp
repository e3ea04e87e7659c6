/*
 * Loads the settings and ground materials from JSON and shares them through the runtime. After
 * provideTo, the static getters find this object by its type; with none provided they return
 * built-in defaults.
 */
#include "vehicle/vehicle_assets.h"

#include "engine/core/runtime.h"
#include "engine/serialize/asset_loader.h"

namespace {

// "VHX Assets/VHX_Settings" becomes contentDir/assets/VHX Assets/VHX_Settings.json.
std::filesystem::path assetFile(const std::filesystem::path& contentDir, const char* resource) {
    return contentDir / "assets" / (std::string(resource) + ".json");
}

}  // namespace

bool VehicleAssets::load(const std::filesystem::path& contentDir, std::string& error) {
    std::string settingsError;
    std::string materialsError;
    const bool settingsOk = engine::loadAsset(assetFile(contentDir, VHX_Settings::kResourcePath),
                                              settings, settingsError);
    // Loaded even when the settings failed, so one run reports both problems.
    const bool materialsOk = engine::loadAsset(
        assetFile(contentDir, VHX_GroundMaterials::kResourcePath), groundMaterials, materialsError);
    if (groundMaterials.frictions.empty()) {
        // Entry 0 is the default surface, so there must be one.
        groundMaterials.frictions.emplace_back();
    }
    // Two failures are joined with "; ", while a single one stands alone.
    error = settingsOk ? materialsError
                       : (materialsOk ? settingsError : settingsError + "; " + materialsError);
    return settingsOk && materialsOk;
}

void VehicleAssets::provideTo(engine::Runtime& runtime) {
    // The runtime is given a pointer to this object, so it must stay alive while the getters can
    // be called.
    runtime.provide<VehicleAssets>(this);
}

const VHX_Settings& VehicleAssets::settingsOf(const engine::Runtime& runtime) {
    // Static, so the returned reference stays valid after the call; every runtime without assets
    // shares this one object.
    static const VHX_Settings defaults;
    const VehicleAssets* assets = runtime.service<VehicleAssets>();
    return assets ? assets->settings : defaults;
}

const VHX_GroundMaterials& VehicleAssets::groundMaterialsOf(const engine::Runtime& runtime) {
    static const VHX_GroundMaterials defaults;
    const VehicleAssets* assets = runtime.service<VehicleAssets>();
    return assets ? assets->groundMaterials : defaults;
}
