#pragma once
// The headless runner: runs a script, or the demo when no script is given,
// on a simulated clock of fixed frame length.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "engine/headless/engine_host.h"

namespace engine {

struct HeadlessOptions {
    HostOptions host;
    std::optional<std::filesystem::path> script;
    double frameSeconds = 0.02;
    std::string startScene;  ///< empty: the first scene of the build order
    bool quiet = false;      ///< no log echo on stderr
    bool realtime = false;   ///< pace frames to the wall clock instead of simulating them
    /// Ends the run after this many frames, wherever the script is. Without a script
    /// and with a start scene, that scene simply runs this many frames.
    std::optional<std::uint64_t> frames;
};

/// Runs and returns the process exit code (0 passed, 1 an expect failed, 2 an error).
/// Without a script: the demo, or the start scene for `frames` frames when both are set.
int runHeadless(const HeadlessOptions& options, const EngineHost::GameSetup& setup,
                std::ostream& out);

}  // namespace engine
