/*
 * Takes a passphrase from the first line of a text file, or explains in the error why there is
 * none.
 */
#include "engine/platform/passphrase_file.h"

#include "engine/platform/platform_files.h"

namespace engine {

std::optional<std::string> readPassphraseFile(const std::filesystem::path& file,
                                              std::string& error) {
    std::optional<std::string> text = PlatformFiles::readText(file);
    if (!text) {
        error = file.string() + ": cannot read the passphrase file";
        return std::nullopt;
    }
    // Without a newline, substr keeps the whole text. Only a final carriage return is dropped
    // next; spaces stay.
    std::string line = text->substr(0, text->find('\n'));
    if (line.ends_with('\r')) line.pop_back();
    if (line.empty()) {
        error = file.string() + ": the passphrase file is empty";
        return std::nullopt;
    }
    return line;
}

}  // namespace engine
