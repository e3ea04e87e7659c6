#pragma once
// The garage's ten trucks as data (content/trucks/trucks.json): for each, the field
// values that make it that truck, written onto one truck body as a scene file
// would. The scene generator and the truck lab both read it, so the truck that is
// measured is the truck that is driven.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct GarageTruck {
    std::string name;
    /// "Component.field" -> value, e.g. "Rigidbody.mass" -> 2600,
    /// "VHX_CarControllerV3.engineTorque" -> 2300.
    std::vector<std::pair<std::string, nlohmann::json>> fields;
};

/// Reads the catalogue; nullopt with `error` naming the file and the truck otherwise.
std::optional<std::vector<GarageTruck>> loadTruckCatalogue(const std::filesystem::path& file,
                                                           std::string& error);
