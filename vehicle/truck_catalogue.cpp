/*
 * Turns the JSON truck list into names and flat "Component.field" values, in file order. Loading
 * is all or nothing: the first bad entry fills `error` and drops the trucks already read. The
 * section table decides which parts of an entry are taken; other sections are passed over without
 * an error.
 */
#include "vehicle/truck_catalogue.h"

#include <fstream>

namespace {

/// The sections of a truck entry that hold fields, and the component each sets.
constexpr std::pair<const char*, const char*> kSections[] = {{"Rigidbody", "Rigidbody"},
                                                             {"controller", "VHX_CarControllerV3"}};

}  // namespace

std::optional<std::vector<GarageTruck>> loadTruckCatalogue(const std::filesystem::path& file,
                                                           std::string& error) {
    std::ifstream in(file, std::ios::binary);
    // With exceptions off, malformed JSON comes back as a discarded value, which the check below
    // turns into an error.
    const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    if (!in.good() && !in.eof()) {
        error = file.string() + ": cannot read the truck catalogue";
        return std::nullopt;
    }
    if (document.is_discarded() || !document.contains("trucks") || !document["trucks"].is_array()) {
        error = file.string() + ": not a truck catalogue (an object with a \"trucks\" list)";
        return std::nullopt;
    }
    std::vector<GarageTruck> trucks;
    for (const auto& entry : document["trucks"]) {
        GarageTruck truck;
        // The number is the entry's index from 0, as each earlier entry has added one truck.
        const std::string where = file.string() + ": truck " + std::to_string(trucks.size());
        // The object test must come first, because value() throws on other types. A missing name
        // falls back to null, which is not a string.
        if (!entry.is_object() || !entry.value("name", nlohmann::json()).is_string()) {
            error = where + ": needs a \"name\"";
            return std::nullopt;
        }
        truck.name = entry["name"].get<std::string>();
        for (const auto& [section, component] : kSections) {
            // A section is optional; without it the truck adds no values for that component.
            if (!entry.contains(section)) continue;
            if (!entry[section].is_object()) {
                error = where + ": \"" + section + "\" must be an object of fields";
                return std::nullopt;
            }
            // A "controller" section with engineTorque 2300 becomes
            // "VHX_CarControllerV3.engineTorque" -> 2300. Values stay JSON, so their types are not
            // checked here.
            for (const auto& [field, value] : entry[section].items())
                truck.fields.emplace_back(std::string(component) + "." + field, value);
        }
        trucks.push_back(std::move(truck));
    }
    return trucks;
}
