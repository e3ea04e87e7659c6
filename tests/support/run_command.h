#pragma once
// Runs a shell command line and keeps its exit code and combined output, for tests
// that drive the real executables.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace engine::testing {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

/// Runs `command` (stderr joined into stdout); exit code -1 when it could not run or
/// was killed.
inline RunResult runCommand(const std::string& command) {
    RunResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) result.output += buffer.data();
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace engine::testing
