/*
 * Finds the passphrase in the named file or, when no file is named, in the environment. A named
 * file that cannot be read is an error; the environment is not tried in its place.
 */
#include "tools/adconfig/passphrase_source.h"

#include <sys/stat.h>

#include <cstdlib>
#include <iostream>

#include "engine/platform/passphrase_file.h"

namespace adconfig {

namespace {

// Only warns, and the passphrase is still used. If the file's mode cannot be read, nothing is
// said.
void warnIfOthersCanRead(const std::string& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && (info.st_mode & (S_IRGRP | S_IROTH))) {
        std::cerr << "adconfig: warning: other users can read the passphrase file " << file
                  << " (chmod 600 it)\n";
    }
}

}  // namespace

std::optional<std::string> findPassphrase(const std::string& file, std::string& error) {
    std::string passphrase;
    if (!file.empty()) {
        // The game's own reader: what this file enciphers, the game deciphers with it.
        const std::optional<std::string> line = engine::readPassphraseFile(file, error);
        if (!line) return std::nullopt;
        warnIfOthersCanRead(file);
        passphrase = *line;
    } else if (const char* fromEnvironment = std::getenv(kPassphraseVariable)) {
        passphrase = fromEnvironment;
        // A variable that is set but empty gets its own message, since "no passphrase" would hide
        // that it exists.
        if (passphrase.empty()) error = std::string(kPassphraseVariable) + " is empty";
    } else {
        error =
            std::string("no passphrase: give --passphrase-file FILE or set ") + kPassphraseVariable;
    }
    if (passphrase.empty()) return std::nullopt;
    return passphrase;
}

}  // namespace adconfig
