#pragma once
// The tool's four commands, behind its command line.

#include <iosfwd>
#include <string>

namespace adconfig {

enum ExitCode { kDone = 0, kFailed = 1, kFileError = 2 };

struct CommandOptions {
    std::string input;
    std::string output;
    std::string passphraseFile;
    std::string reader;  ///< "startup", "client", or empty for both (check only)
};

/// Runs "encrypt", "decrypt", "read" or "check"; returns the exit code.
int runCommand(const std::string& command, const CommandOptions& options, std::ostream& out,
               std::ostream& err);

}  // namespace adconfig
