#pragma once
// Runs a headless test script against a runtime: one command per line, `#`
// starts a comment.
//
//   scene NAME|INDEX              load a scene now
//   frames N                      run N frames
//   wait S                        run frames until S seconds of game time have passed
//   realwait S                    run frames until S unscaled seconds have passed
//   click PATH | press PATH | release PATH
//                                 a tap, a press or a release on the Button (or Slider) at PATH
//   set PATH Component.field VALUE
//                                 VALUE is JSON (3, true, [1,2,3], "text") or bare text
//   store int KEY VALUE | store string KEY "VALUE"
//   axis NAME VALUE               holds an input axis ("Vertical", "Horizontal") at VALUE
//   key NAME down|up              presses or lets go of a key ("Space", "LeftShift", "A".."Z")
//   print QUERY
//   print links                   the links opened since the last `print links`, one
//                                 "link ADDRESS" line each
//   expect QUERY OP VALUE         OP: == != < > ~= (numbers within 1e-3)
//   expect log "TEXT"             a log line equal to TEXT was written since the script began
//   call TYPE.OPERATION [ARG]     runs the operation on the first enabled TYPE of a shown
//                                 object, as a control bound to it would
//   tap TYPE.OPERATION [ARG]      presses and releases the shown button bound to it; an
//                                 expect failure when that button is not interactable
//   place PATH at PATH2 [DX DY DZ]
//                                 moves the object (and its body, at rest) to PATH2's world
//                                 position plus the offset
//
// QUERY: field PATH Component.field | store int KEY | store string KEY | active PATH |
//        interactable TYPE.OPERATION [ARG] | scene | timescale | volume
// PATH: object names from the scene root joined by "/"; or @TYPE, the first shown object
//       with an enabled component of that type; or tag:TAG, the first shown object with
//       that tag.
//
// When the game asks the application to end, the run ends after that line or frame
// with the result so far.
//
// The game may add commands and print topics (ScriptExtensions); they are looked up
// when a word is not one of the runner's own.
//
// The result is 0 when every expect held, 1 when one failed (each failure names its
// line and both values) and 2 for a script error, which also ends the run.

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/headless/script_extensions.h"
#include "engine/headless/script_tokens.h"

namespace engine {

class Runtime;
class Store;
class GameObject;

class ScriptRunner {
public:
    enum Result { Passed = 0, ExpectFailed = 1, ScriptError = 2 };
    /// Simulated: every frame takes `frameSeconds` and runs at once. Realtime: frames
    /// are paced to the wall clock and each is given the time it really took.
    enum class FrameClock { Simulated, Realtime };

    ScriptRunner(Runtime& runtime, Store& store, std::ostream& out, double frameSeconds,
                 FrameClock clock = FrameClock::Simulated,
                 const ScriptExtensions* extensions = nullptr);

    /// Runs every line of `script`; `label` names it in messages.
    Result run(std::string_view script, std::string_view label);
    Result runFile(const std::string& path);

private:
    struct Failure {};  // thrown for a script error; the message is already printed
    struct Quit {};     // thrown when the game asked the application to end
    class Call;         // what a game-registered command sees of this runner

    void stepFrame();
    void runLine(const std::vector<ScriptToken>& words);
    void loadScene(const std::vector<ScriptToken>& words);
    void runFrames(const std::vector<ScriptToken>& words);
    void waitGameTime(const std::vector<ScriptToken>& words);
    void waitRealTime(const std::vector<ScriptToken>& words);
    void pointer(const std::string& command, const std::vector<ScriptToken>& words);
    void setField(const std::vector<ScriptToken>& words);
    void writeStore(const std::vector<ScriptToken>& words);
    void setAxis(const std::vector<ScriptToken>& words);
    void setKey(const std::vector<ScriptToken>& words);
    void print(const std::vector<ScriptToken>& words);
    void printLinks();
    void expect(const std::vector<ScriptToken>& words);
    void runExtension(const ScriptExtensions::Handler& handler,
                      const std::vector<ScriptToken>& words);

    /// Evaluates a query starting at words[first]; returns the value and the index after it.
    nlohmann::json query(const std::vector<ScriptToken>& words, std::size_t first,
                         std::size_t& next);
    GameObject& objectAt(const std::string& path);

    // Controls addressed by what they do, and objects by type or tag (script_controls.cpp).
    void callOperation(const std::vector<ScriptToken>& words);
    void tap(const std::vector<ScriptToken>& words);
    void place(const std::vector<ScriptToken>& words);
    nlohmann::json interactableQuery(const std::vector<ScriptToken>& words, std::size_t first,
                                     std::size_t& next);
    /// The object a script path names (a path, @TYPE or tag:TAG), or nullptr.
    GameObject* findObject(const std::string& path) const;
    /// Ends the run (Quit) once the game has asked the application to end.
    void checkQuit();
    [[noreturn]] void fail(const std::string& message);
    void need(const std::vector<ScriptToken>& words, std::size_t count, const char* usage);
    double number(const ScriptToken& word);

    Runtime& runtime_;
    Store& store_;
    std::ostream& out_;
    double frameSeconds_;
    FrameClock clock_;
    const ScriptExtensions* extensions_;
    std::chrono::steady_clock::time_point lastFrame_;
    std::string label_;
    std::size_t lineNumber_ = 0;
    std::uint64_t logMark_ = 0;
    bool anyExpectFailed_ = false;
};

/// Parses an expected value as written in a script: JSON when it is JSON, else the text.
nlohmann::json parseScriptValue(const std::vector<ScriptToken>& words, std::size_t first);
/// Whether `actual OP expected` holds; sets `error` when the operator cannot apply.
bool compareScriptValues(const nlohmann::json& actual, const std::string& op,
                         const nlohmann::json& expected, std::string& error);

}  // namespace engine
