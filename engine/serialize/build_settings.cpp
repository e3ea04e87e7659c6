/*
 * Parses the build settings and checks the scene list before handing anything out. The first
 * problem ends the parse with a labelled error, and the settings gathered so far are dropped, so a
 * caller gets a complete result or none.
 */
#include "engine/serialize/build_settings.h"

#include <algorithm>

#include "engine/serialize/json_document.h"

namespace engine {

std::optional<BuildSettings> parseBuildSettings(std::string_view jsonText, std::string_view label,
                                                std::string& error) {
    // Returns nullopt so that each check can report and leave in one statement.
    const auto fail = [&](const std::string& message) {
        error = std::string(label) + ": " + message;
        return std::nullopt;
    };
    std::string parseError;
    std::optional<nlohmann::json> document = parseJsonText(jsonText, parseError);
    if (!document) return fail(parseError);
    if (!document->is_object()) return fail("expected an object, got " + describeJson(*document));
    const auto scenes = document->find("scenes");
    if (scenes == document->end()) return fail("field 'scenes': missing");
    if (!scenes->is_array() || scenes->empty()) {
        return fail("field 'scenes': expected a non-empty array of scene names, got " +
                    describeJson(*scenes));
    }
    BuildSettings settings;
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const nlohmann::json& entry = (*scenes)[i];
        const std::string field = "field 'scenes[" + std::to_string(i) + "]': ";
        // The type test must come first, since get_ref throws on a value that is not a string.
        if (!entry.is_string() || entry.get_ref<const std::string&>().empty()) {
            return fail(field + "expected a scene name, got " + describeJson(entry));
        }
        const std::string& name = entry.get_ref<const std::string&>();
        // Names are compared exactly, case included. The error gives the later place: for "A",
        // "B", "A" it is scenes[2].
        if (std::find(settings.scenes.begin(), settings.scenes.end(), name) !=
            settings.scenes.end()) {
            return fail(field + "'" + name + "' is listed twice");
        }
        settings.scenes.push_back(name);
    }
    // The move waits until the loop is done because `scenes` points into the document.
    settings.document = std::move(*document);
    return settings;
}

std::optional<BuildSettings> loadBuildSettings(const std::filesystem::path& file,
                                               std::string& error) {
    const std::string label = file.string();
    const std::optional<std::string> text = readTextFile(file, error);
    if (!text) {
        error = label + ": " + error;
        return std::nullopt;
    }
    return parseBuildSettings(*text, label, error);
}

}  // namespace engine
