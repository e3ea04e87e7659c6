#pragma once
// The engine's log: every line the game writes, with its level.
//
// The log is process-wide because holders that outlive scenes write to it as
// much as behaviours do. Lines are echoed to stderr (unless silenced) and kept
// in memory so scripts and tests can ask whether a line was written.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    std::uint64_t serial = 0;  ///< 1 for the first line of the process, counting up
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Log {
public:
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void write(LogLevel level, std::string_view text);

    /// Serial of the newest line so far (0 when nothing was written yet).
    static std::uint64_t lastSerial();
    /// Whether a line equal to `text` was written after the line numbered `afterSerial`.
    static bool containsSince(std::string_view text, std::uint64_t afterSerial);
    /// Lines written after the line numbered `afterSerial`, oldest first.
    static std::vector<LogLine> linesSince(std::uint64_t afterSerial);

    /// Echo to stderr: on by default; the lowest level echoed.
    static void setEcho(bool on, LogLevel minimum = LogLevel::Info);
    /// An extra listener called for every line (tests, the runner's verbose mode).
    using Listener = std::function<void(const LogLine&)>;
    static void setListener(Listener listener);

    /// Forgets every kept line (tests only).
    static void clearForTests();

    /// How many lines are kept; older lines are dropped first.
    static constexpr std::size_t kKeptLines = 20000;
};

const char* toString(LogLevel level);

}  // namespace engine
