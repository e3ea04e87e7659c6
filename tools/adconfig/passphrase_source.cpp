#include "tools/adconfig/passphrase_source.h"

#include <sys/stat.h>

#include <cstdlib>
#include <iostream>

#include "tools/adconfig/tool_files.h"

namespace adconfig {

namespace {

void warnIfOthersCanRead(const std::string& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && (info.st_mode & (S_IRGRP | S_IROTH))) {
        std::cerr << "adconfig: warning: other users can read the passphrase file " << file
                  << " (chmod 600 it)\n";
    }
}

std::string withoutFinalLineBreak(std::string text) {
    if (text.ends_with('\n')) text.pop_back();
    if (text.ends_with('\r')) text.pop_back();
    return text;
}

}  // namespace

std::optional<std::string> findPassphrase(const std::string& file, std::string& error) {
    std::string passphrase;
    if (!file.empty()) {
        const std::optional<std::string> text = readWholeFile(file, error);
        if (!text) return std::nullopt;
        warnIfOthersCanRead(file);
        passphrase = withoutFinalLineBreak(*text);
        if (passphrase.empty()) error = file + ": the passphrase file is empty";
    } else if (const char* fromEnvironment = std::getenv(kPassphraseVariable)) {
        passphrase = fromEnvironment;
        if (passphrase.empty()) error = std::string(kPassphraseVariable) + " is empty";
    } else {
        error =
            std::string("no passphrase: give --passphrase-file FILE or set ") + kPassphraseVariable;
    }
    if (passphrase.empty()) return std::nullopt;
    return passphrase;
}

}  // namespace adconfig
