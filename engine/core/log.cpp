/*
 * Keeps the process's recent lines, running serial, echo settings and listener in one
 * mutex-guarded state. A write numbers the line, stores it, echoes it if wanted and then calls the
 * listener. Queries compare serials, so a caller can note lastSerial(), act, and ask what was
 * written since.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::deque<LogLine> lines;
    std::uint64_t serial = 0;
    bool echo = true;
    LogLevel echoMinimum = LogLevel::Info;
    Log::Listener listener;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

const char* toString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enumerators.
    return "info";
}

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    Listener listener;
    LogLine line;
    {
        std::lock_guard lock(s.mutex);
        // Incremented before use, so the first line gets 1 and 0 can mean that nothing was
        // written.
        line = LogLine{++s.serial, level, std::string(text)};
        s.lines.push_back(line);
        // With 20000 lines kept, storing the next one drops the oldest, which queries then no
        // longer find.
        if (s.lines.size() > kKeptLines) s.lines.pop_front();
        if (s.echo && level >= s.echoMinimum) {
            // Printed by length because a string_view need not end in a null character.
            std::fprintf(stderr, "[%s] %.*s\n", toString(level), static_cast<int>(text.size()),
                         text.data());
        }
        listener = s.listener;
    }
    // Runs on copies after the lock is released, so a listener can query the log or replace itself
    // without deadlocking.
    if (listener) listener(line);
}

std::uint64_t Log::lastSerial() {
    std::lock_guard lock(state().mutex);
    return state().serial;
}

bool Log::containsSince(std::string_view text, std::uint64_t afterSerial) {
    std::lock_guard lock(state().mutex);
    for (const LogLine& line : state().lines) {
        if (line.serial > afterSerial && line.text == text) return true;
    }
    return false;
}

std::vector<LogLine> Log::linesSince(std::uint64_t afterSerial) {
    std::lock_guard lock(state().mutex);
    std::vector<LogLine> out;
    for (const LogLine& line : state().lines) {
        if (line.serial > afterSerial) out.push_back(line);
    }
    return out;
}

void Log::setEcho(bool on, LogLevel minimum) {
    std::lock_guard lock(state().mutex);
    state().echo = on;
    state().echoMinimum = minimum;
}

void Log::setListener(Listener listener) {
    std::lock_guard lock(state().mutex);
    state().listener = std::move(listener);
}

void Log::clearForTests() {
    std::lock_guard lock(state().mutex);
    // The serial keeps counting, so serials noted before the clearing remain valid for later
    // queries.
    state().lines.clear();
}

}  // namespace engine
