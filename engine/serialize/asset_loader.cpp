/*
 * Loads a settings asset in steps: parse the text, take a snapshot of the current fields, read the
 * new values, and write the snapshot back if the reader refuses one. The same `describe` serves
 * the writer and both readers, so it must visit the same fields on each call.
 */
#include "engine/serialize/asset_loader.h"

#include <exception>

#include "engine/serialize/json_document.h"
#include "engine/serialize/json_field_reader.h"
#include "engine/serialize/json_field_writer.h"

namespace engine {

bool loadAssetText(std::string_view jsonText, std::string_view label,
                   const std::function<void(Visitor&)>& describe, std::string& error) {
    const std::string prefix = std::string(label) + ": ";
    try {
        const std::optional<nlohmann::json> document = parseJsonText(jsonText, error);
        if (!document) {
            // The parser's message comes without the label, which is added here.
            error = prefix + error;
            return false;
        }
        // Kept so a half-read asset can be put back as it was.
        const nlohmann::json before = JsonFieldWriter::writeObject(describe);
        JsonFieldReader reader;
        if (reader.readObject(*document, "", describe)) return true;
        error = prefix + (reader.errorField().empty()
                              ? reader.errorMessage()
                              : "field '" + reader.errorField() + "': " + reader.errorMessage());
        // Fields before the refused one already hold new values, so the snapshot is read back over
        // them. A fresh reader keeps this pass apart from the failed one, whose message is already
        // in `error`.
        JsonFieldReader().readObject(before, "", describe);
    } catch (const std::exception& e) {
        error = prefix + e.what();
    }
    return false;
}

bool loadAsset(const std::filesystem::path& file, const std::function<void(Visitor&)>& describe,
               std::string& error) {
    const std::string label = file.string();
    const std::optional<std::string> text = readTextFile(file, error);
    if (!text) {
        error = label + ": " + error;
        return false;
    }
    return loadAssetText(*text, label, describe, error);
}

}  // namespace engine
