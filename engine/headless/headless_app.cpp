/*
 * Takes one run from its options to an exit code: it checks the frame length, prepares a host,
 * loads the start scene and lets a ScriptRunner play the script. With no script given, it plays
 * the demo script from the content folder and sends log lines to `out`, stamped with game time.
 * The log settings are global, so the demo puts them back at the end.
 */
#include "engine/headless/headless_app.h"

#include <cstdio>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/headless/script_runner.h"

namespace engine {

namespace {

std::string demoScriptPath(const HostOptions& host) {
    return (host.contentDir / "scripts" / "demo.hrs").string();
}

/// Prints each log line of the demo with the game time it was written at.
void echoLogWithTime(Runtime& runtime, std::ostream& out) {
    Log::setEcho(false);
    Log::setListener([&runtime, &out](const LogLine& line) {
        std::ostringstream t;
        t << std::fixed << std::setprecision(2) << runtime.time().time();
        out << "  [" << t.str() << " s] " << line.text << "\n";
    });
}

}  // namespace

int runHeadless(const HeadlessOptions& options, const EngineHost::GameSetup& setup,
                std::ostream& out) {
    if (options.quiet) Log::setEcho(false);
    // Written as a negated test so that NaN, which fails every comparison, is rejected too.
    if (!(options.frameSeconds > 0.0) || options.frameSeconds > 1.0) {
        out << "error: --frame-dt must be above 0 and at most 1 second\n";
        return ScriptRunner::ScriptError;
    }
    EngineHost host(options.host);
    if (!host.prepare(setup)) return ScriptRunner::ScriptError;

    const bool demo = !options.script;
    if (demo) {
        out << "Haul Road headless demo (" << options.frameSeconds << " s frames)\n";
        echoLogWithTime(host.runtime(), out);
    }
    // Stays the result when the start scene does not load.
    int result = ScriptRunner::ScriptError;
    if (host.loadStartScene(options.startScene)) {
        ScriptRunner runner(host.runtime(), host.store(), out, options.frameSeconds,
                            options.realtime ? ScriptRunner::FrameClock::Realtime
                                             : ScriptRunner::FrameClock::Simulated,
                            &host.scriptExtensions());
        result = runner.runFile(demo ? demoScriptPath(options.host) : options.script->string());
    }
    if (demo) {
        out << "demo " << (result == ScriptRunner::Passed ? "finished" : "failed") << " after "
            << host.runtime().time().frameCount() << " frames\n";
        // The listener refers to the host's runtime, so it has to go before the host is destroyed
        // on return.
        Log::setListener({});
        Log::setEcho(!options.quiet);
    }
    return result;
}

}  // namespace engine
