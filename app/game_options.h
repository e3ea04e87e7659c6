#pragma once
// The game's command line: every option is either honoured in the mode it runs in
// (window or headless) or refused with one message and exit code 2.

#include <iosfwd>
#include <optional>

#include "engine/headless/headless_app.h"
#include "engine/render/desktop_app.h"

/// Exit codes of the game, as documented for its users.
enum ExitCode { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

struct GameOptions {
    engine::HeadlessOptions headless;
    engine::DesktopOptions desktop;
    bool runHeadless = false;
    /// Run the headless demo when no window can be opened, instead of failing.
    bool headlessFallback = false;
    /// The autopilot drives every level started, so a person can watch one being driven.
    bool autopilot = false;
};

/// Parses the command line. Without a value the process ends with `exitCode`: 0
/// after --help or --version (printed on `out`), 2 after a refused option (one
/// line on `err`).
std::optional<GameOptions> parseGameOptions(int argc, char** argv, std::ostream& out,
                                            std::ostream& err, int& exitCode);
