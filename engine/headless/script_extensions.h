#pragma once
// Commands and print topics that the game adds to the headless script language,
// so the engine's runner stays free of game types. The game registers them in its
// setup; the runner looks a command up here when it is not one of its own.
//
//   print NAME [WORDS...]   a registered print topic writes its lines
//   NAME [WORDS...]         a registered command

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/headless/script_tokens.h"

namespace engine {

class GameObject;
class Runtime;

/// What a registered command sees of the running script.
class ScriptCall {
public:
    virtual ~ScriptCall() = default;
    /// The line's words; words()[0] is the command (for a print topic: "print").
    virtual const std::vector<ScriptToken>& words() const = 0;
    virtual Runtime& runtime() = 0;
    /// Writes "FILE:LINE: text" as `print` does.
    virtual void printLine(const std::string& text) = 0;
    /// A script error: prints "FILE:LINE: error: message" and ends the run (exit 2).
    [[noreturn]] virtual void fail(const std::string& message) = 0;
    /// An expectation that did not hold: prints it; the run goes on and ends with 1.
    virtual void expectFailed(const std::string& message) = 0;
    /// The word at `index` as a finite number, else a script error.
    virtual double number(std::size_t index) = 0;
    /// The object at a script path, else a script error.
    virtual GameObject& objectAt(const std::string& path) = 0;
    /// Runs one frame on the script's clock.
    virtual void stepFrame() = 0;
};

class ScriptExtensions {
public:
    using Handler = std::function<void(ScriptCall&)>;

    /// `usage` is shown when the command is misused and in the runner's help.
    void addCommand(std::string name, std::string usage, Handler run);
    void addPrintTopic(std::string name, std::string usage, Handler run);

    const Handler* command(std::string_view name) const;
    const Handler* printTopic(std::string_view name) const;

private:
    struct Entry {
        std::string usage;
        Handler run;
    };
    std::map<std::string, Entry, std::less<>> commands_;
    std::map<std::string, Entry, std::less<>> printTopics_;
};

}  // namespace engine
