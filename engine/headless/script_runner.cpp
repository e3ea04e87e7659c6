/*
 * Executes script text against a live runtime: each line is split into words, the first word picks
 * a handler, and the handler acts on the runtime or compares a queried value. Errors travel by
 * exception: fail prints the message and throws Failure, which ends the run as ScriptError, while
 * Quit ends it with the expectations judged so far. A failed expectation only sets
 * anyExpectFailed_, so later lines still run. run resets the label, line number, log mark and
 * frame clock that the handlers then share. Commands supplied by the game reach the same helpers
 * through Call.
 */
#include "engine/headless/script_runner.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/input.h"
#include "engine/platform/links.h"
#include "engine/platform/store.h"
#include "engine/serialize/field_access.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace engine {

namespace {

using json = nlohmann::json;

// A wait ends when its clock is this close to the target, so summed frame times
// that round just below it do not cost a whole extra frame.
constexpr double kClockTolerance = 1e-7;
// No wait may run longer than this many frames (a time scale of 0.0001 still fits).
constexpr std::uint64_t kMaxWaitFrames = 50'000'000;
// Inclusive bound for ~=: 1.0005 matches 1, 1.002 does not.
constexpr double kApproxTolerance = 1e-3;

// Strings get quotes so that the text "3" and the number 3 look different in a failure message.
std::string show(const json& v) {
    return v.is_string() ? "\"" + v.get<std::string>() + "\"" : v.dump();
}

// Booleans count as numbers, so an on/off value can be compared with 0 or 1 as well as with true
// or false.
bool numeric(const json& v) {
    return v.is_number() || v.is_boolean();
}
// Call only when numeric(v) holds; get<double> throws for text, arrays and null.
double asNumber(const json& v) {
    return v.is_boolean() ? (v.get<bool>() ? 1.0 : 0.0) : v.get<double>();
}

}  // namespace

// Forwards a handler's requests to the runner's private helpers. It holds only references to the
// runner and the words, so a handler must not keep it after returning.
class ScriptRunner::Call final : public ScriptCall {
public:
    Call(ScriptRunner& runner, const std::vector<ScriptToken>& words)
        : runner_(runner), words_(words) {}

    const std::vector<ScriptToken>& words() const override { return words_; }
    Runtime& runtime() override { return runner_.runtime_; }
    void printLine(const std::string& text) override {
        runner_.out_ << runner_.label_ << ":" << runner_.lineNumber_ << ": " << text << "\n";
    }
    [[noreturn]] void fail(const std::string& message) override { runner_.fail(message); }
    // Does not throw, unlike fail: the handler continues after this call and the run goes on to
    // the next line.
    void expectFailed(const std::string& message) override {
        runner_.anyExpectFailed_ = true;
        runner_.out_ << runner_.label_ << ":" << runner_.lineNumber_
                     << ": expect failed: " << message << "\n";
    }
    // Index 0 is the command word itself, so the first argument is number(1).
    double number(std::size_t index) override {
        if (index >= words_.size()) runner_.fail("'" + words_[0].text + "' is missing a word");
        return runner_.number(words_[index]);
    }
    GameObject& objectAt(const std::string& path) override { return runner_.objectAt(path); }
    void stepFrame() override { runner_.stepFrame(); }

private:
    ScriptRunner& runner_;
    const std::vector<ScriptToken>& words_;
};

ScriptRunner::ScriptRunner(Runtime& runtime, Store& store, std::ostream& out, double frameSeconds,
                           FrameClock clock, const ScriptExtensions* extensions)
    : runtime_(runtime),
      store_(store),
      out_(out),
      frameSeconds_(frameSeconds),
      clock_(clock),
      extensions_(extensions) {}

// The frame and wait loops step through here, so a request to quit is noticed right after the
// frame that raised it and Quit unwinds out of the loop.
void ScriptRunner::stepFrame() {
    if (clock_ == FrameClock::Simulated) {
        runtime_.step(frameSeconds_);
        checkQuit();
        return;
    }
    // A frame lasts at least its planned length and is given the time it really
    // took, as on the phone, so answers from a real server arrive in their own time.
    using Clock = std::chrono::steady_clock;
    // Sleeping until a point in time, not for a duration, deducts what the last step and the
    // script itself already used: with 0.02 s frames and 0.005 s gone, it sleeps 0.015 s. When the
    // point has passed it does not wait.
    std::this_thread::sleep_until(lastFrame_ + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(frameSeconds_)));
    // One clock reading ends this frame and starts the next, so no time is lost or counted twice
    // between them.
    const Clock::time_point now = Clock::now();
    runtime_.step(std::chrono::duration<double>(now - lastFrame_).count());
    lastFrame_ = now;
    checkQuit();
}

ScriptRunner::Result ScriptRunner::runFile(const std::string& path) {
    // Binary mode leaves a carriage return at the end of CRLF lines; the tokenizer treats it as
    // whitespace.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // label_ is set only in run, so the path is printed directly here.
        out_ << path << ": error: cannot read the script\n";
        return ScriptError;
    }
    std::stringstream text;
    text << in.rdbuf();
    return run(text.str(), path);
}

// Resets the state of a run, so one runner can take several scripts in turn; the runtime and the
// store keep what earlier scripts left in them.
ScriptRunner::Result ScriptRunner::run(std::string_view script, std::string_view label) {
    label_ = std::string(label);
    // Marks the log before the first line runs, so expect log does not match text written by an
    // earlier script.
    logMark_ = Log::lastSerial();
    // The first realtime frame is measured from here; without it, that frame would span the time
    // since the previous run or the clock's epoch.
    lastFrame_ = std::chrono::steady_clock::now();
    anyExpectFailed_ = false;
    lineNumber_ = 0;
    std::istringstream lines{std::string(script)};
    std::string line;
    try {
        while (std::getline(lines, line)) {
            // Counted before the line is split, so a tokenizer error names the right line. Blank
            // and comment lines count too, and the first line is 1.
            ++lineNumber_;
            std::string error;
            const auto words = tokenizeScriptLine(line, error);
            if (!words) fail(error);
            // Blank and comment-only lines yield no words; skipping them is what lets the handlers
            // read words[0] unchecked.
            if (!words->empty()) runLine(*words);
            // Catches a quit request from a command that steps no frame, such as a click.
            checkQuit();
        }
    } catch (const Failure&) {
        // The message is already printed. A script error outranks failed expectations, so this
        // result stands even when anyExpectFailed_ is set.
        return ScriptError;
    } catch (const Quit&) {
        // The game ended itself; the run keeps what its expectations said so far.
    }
    return anyExpectFailed_ ? ExpectFailed : Passed;
}

// Built-in names are tested first, so a game command with the same name is not reached. Each
// handler checks its own word count.
void ScriptRunner::runLine(const std::vector<ScriptToken>& words) {
    const std::string& command = words[0].text;
    if (command == "scene")
        loadScene(words);
    else if (command == "frames")
        runFrames(words);
    else if (command == "wait")
        waitGameTime(words);
    else if (command == "realwait")
        waitRealTime(words);
    else if (command == "click" || command == "press" || command == "release")
        pointer(command, words);
    else if (command == "set")
        setField(words);
    else if (command == "axis")
        setAxis(words);
    else if (command == "key")
        setKey(words);
    else if (command == "store")
        writeStore(words);
    else if (command == "print")
        print(words);
    else if (command == "expect")
        expect(words);
    else if (command == "call")
        callOperation(words);
    else if (command == "tap")
        tap(words);
    else if (command == "place")
        place(words);
    else if (const auto* handler = extensions_ ? extensions_->command(command) : nullptr)
        runExtension(*handler, words);
    else
        fail("unknown command '" + command + "'");
}

// Failure passes through because its message is already printed. Quit does not derive from
// std::exception, so it also reaches run when the game ends during a handler's stepFrame. Other
// standard exceptions become a script error naming the command.
void ScriptRunner::runExtension(const ScriptExtensions::Handler& handler,
                                const std::vector<ScriptToken>& words) {
    Call call(*this, words);
    try {
        handler(call);
    } catch (const Failure&) {
        throw;
    } catch (const std::exception& e) {
        fail("'" + words[0].text + "' failed: " + e.what());
    }
}

// ---- commands ---------------------------------------------------------------------------

void ScriptRunner::loadScene(const std::vector<ScriptToken>& words) {
    need(words, 2, "scene NAME|INDEX");
    const std::string& target = words[1].text;
    // Only a bare word of digits is an index: scene 2 loads by index, scene "2" by name, and -1
    // counts as a name because of its sign.
    const bool isIndex = !words[1].quoted && !target.empty() &&
                         target.find_first_not_of("0123456789") == std::string::npos;
    const bool loaded = isIndex ? runtime_.scenes().loadSceneNow(std::stoi(target))
                                : runtime_.scenes().loadSceneNow(target);
    if (!loaded) fail("scene '" + target + "' did not load");
}

void ScriptRunner::runFrames(const std::vector<ScriptToken>& words) {
    need(words, 2, "frames N");
    const double n = number(words[1]);
    // The count is parsed as a double, so 1e3 runs 1000 frames, 2.5 is refused and 0 runs none.
    if (n < 0 || n != std::floor(n)) fail("frames needs a whole number of frames");
    for (double i = 0; i < n; ++i) stepFrame();
}

void ScriptRunner::waitGameTime(const std::vector<ScriptToken>& words) {
    need(words, 2, "wait SECONDS");
    const double seconds = number(words[1]);
    if (seconds < 0) fail("wait needs a time of 0 or more seconds");
    // The target is fixed once and whole frames run until it is reached, so a wait can overshoot
    // by part of a frame: wait 0.05 with 0.02 s frames at time scale 1 takes three frames and ends
    // 0.06 s later.
    const double until = runtime_.time().time() + seconds;
    std::uint64_t frames = 0;
    while (runtime_.time().time() + kClockTolerance < until) {
        // Tested on each pass because a frame can pause the game midway; the loop would otherwise
        // run on to the frame limit.
        if (runtime_.time().timeScale() == 0.0f) {
            fail("wait: the time scale is 0, so game time does not pass (use realwait or frames)");
        }
        // Bounds a wait whose scale is tiny but not zero. At 0.02 s a frame and a scale of 0.0001,
        // each frame adds 2e-6 s, so the limit leaves room for about 100 s of game time.
        if (++frames > kMaxWaitFrames) fail("wait: game time is passing too slowly to finish");
        stepFrame();
    }
}

void ScriptRunner::waitRealTime(const std::vector<ScriptToken>& words) {
    need(words, 2, "realwait SECONDS");
    const double seconds = number(words[1]);
    if (seconds < 0) fail("realwait needs a time of 0 or more seconds");
    // Measured on the unscaled clock, so this also finishes while the time scale is 0 and needs no
    // check for it.
    const double until = runtime_.time().realtimeSinceStartup() + seconds;
    while (runtime_.time().realtimeSinceStartup() + kClockTolerance < until) stepFrame();
}

void ScriptRunner::pointer(const std::string& command, const std::vector<ScriptToken>& words) {
    need(words, 2, "click|press|release PATH");
    GameObject& object = objectAt(words[1].text);
    // Acting on a hidden control is a script error that ends the run, not a failed expectation.
    if (!object.activeInHierarchy()) {
        fail("'" + words[1].text + "' is not shown, so it cannot be " + command + "ed");
    }
    // Button is looked up first, so an object with both components is driven as a button.
    if (auto* button = object.getComponent<Button>()) {
        if (command == "click")
            button->click();
        else if (command == "press")
            button->pointerDown();
        else
            button->pointerUp(true);
        return;
    }
    if (auto* slider = object.getComponent<Slider>()) {
        if (command == "press")
            slider->pointerDown();
        else if (command == "release")
            slider->pointerUp();
        else
            fail("a slider cannot be clicked; use press and release");
        return;
    }
    fail("'" + words[1].text + "' has no Button or Slider");
}

void ScriptRunner::setField(const std::vector<ScriptToken>& words) {
    need(words, 4, "set PATH Component.field VALUE");
    GameObject& object = objectAt(words[1].text);
    std::string error;
    // All words from the fourth on form the value, so [1, 2, 3] may be written with spaces and
    // without quotes.
    if (!writeField(object, words[2].text, parseScriptValue(words, 3), error)) fail(error);
}

void ScriptRunner::setAxis(const std::vector<ScriptToken>& words) {
    need(words, 3, "axis NAME VALUE");
    Input* input = runtime_.service<Input>();
    if (!input) fail("this run has no input service");
    input->setAxis(words[1].text, static_cast<float>(number(words[2])));
}

void ScriptRunner::setKey(const std::vector<ScriptToken>& words) {
    need(words, 3, "key NAME down|up");
    Input* input = runtime_.service<Input>();
    if (!input) fail("this run has no input service");
    const auto key = keyCodeFromName(words[1].text);
    if (!key) fail("unknown key '" + words[1].text + "'");
    const std::string& state = words[2].text;
    // Checked before setKey, because the comparison passed to it would turn a misspelled state
    // into a release.
    if (state != "down" && state != "up") fail("key takes down or up, not '" + state + "'");
    input->setKey(*key, state == "down");
}

void ScriptRunner::writeStore(const std::vector<ScriptToken>& words) {
    need(words, 4, "store int KEY VALUE | store string KEY \"VALUE\"");
    const std::string& kind = words[1].text;
    const std::string& key = words[2].text;
    if (kind == "int") {
        const double v = number(words[3]);
        // The range is tested before the cast, since converting a double that does not fit in the
        // integer type is undefined behaviour.
        if (v != std::floor(v) || v < INT32_MIN || v > INT32_MAX)
            fail("store int needs a 32-bit whole number");
        store_.setInt(key, static_cast<std::int32_t>(v));
    } else if (kind == "string") {
        // The value is this one word as text, not parsed as JSON, so text with spaces needs
        // quotes.
        store_.setString(key, words[3].text);
    } else {
        fail("store takes int or string, not '" + kind + "'");
    }
}

void ScriptRunner::print(const std::vector<ScriptToken>& words) {
    need(words, 2, "print QUERY");
    // Here a game topic is looked up before the built-in queries and wins over one of the same
    // name. Quoting the word skips the topic.
    if (const auto* topic = extensions_ ? extensions_->printTopic(words[1].text) : nullptr;
        topic && !words[1].quoted) {
        runExtension(*topic, words);
        return;
    }
    // With extra words, links falls through to query, which rejects it as unknown.
    if (words[1].text == "links" && !words[1].quoted && words.size() == 2) {
        printLinks();
        return;
    }
    std::size_t next = 0;
    const json value = query(words, 1, next);
    // query leaves next just past the words it used, so anything left over, as in print scene
    // extra, is an error.
    if (next != words.size()) fail("unexpected words after the query");
    out_ << label_ << ":" << lineNumber_ << ": " << show(value) << "\n";
}

void ScriptRunner::printLinks() {
    Links* links = runtime_.service<Links>();
    if (!links) fail("this run has no link opener");
    for (const std::string& address : links->takeNew())
        out_ << label_ << ":" << lineNumber_ << ": link " << address << "\n";
}

// A comparison that does not hold is recorded and the script goes on; a malformed line or an
// operator that cannot apply ends the run through fail.
void ScriptRunner::expect(const std::vector<ScriptToken>& words) {
    need(words, 2, "expect QUERY OP VALUE | expect log \"TEXT\"");
    if (words[1].text == "log" && !words[1].quoted) {
        need(words, 3, "expect log \"TEXT\"");
        // need checks only a minimum, so unquoted text of several words is refused here instead of
        // being matched by its first word.
        if (words.size() != 3) fail("expect log takes one quoted text");
        if (!Log::containsSince(words[2].text, logMark_)) {
            anyExpectFailed_ = true;
            out_ << label_ << ":" << lineNumber_ << ": expect failed: no log line \""
                 << words[2].text << "\" was written\n";
        }
        return;
    }
    std::size_t next = 0;
    const json actual = query(words, 1, next);
    // Two more words must follow the query. For expect scene == the query ends at index 2 of 3
    // words, and 2 + 2 > 3 reports the missing value.
    if (next + 2 > words.size()) fail("expect needs an operator and a value after the query");
    const std::string& op = words[next].text;
    const json expected = parseScriptValue(words, next + 1);
    std::string error;
    const bool held = compareScriptValues(actual, op, expected, error);
    // Tested before held, because the comparison returns false both when it fails and when the
    // operator does not apply.
    if (!error.empty()) fail(error);
    if (!held) {
        anyExpectFailed_ = true;
        out_ << label_ << ":" << lineNumber_ << ": expect failed: got " << show(actual)
             << ", expected " << op << " " << show(expected) << "\n";
    }
}

// ---- queries ----------------------------------------------------------------------------

json ScriptRunner::query(const std::vector<ScriptToken>& words, std::size_t first,
                         std::size_t& next) {
    // A branch that answers sets next past its own words, which is where expect finds the operator
    // and print checks for the end of the line.
    const std::string& what = words[first].text;
    // k counts from the query word, not from the start of the line: in expect field PATH the query
    // is words[1], so argument(1) is words[2].
    auto argument = [&](std::size_t k) -> const std::string& {
        if (first + k >= words.size()) fail("query '" + what + "' is missing a word");
        return words[first + k].text;
    };
    if (what == "field") {
        GameObject& object = objectAt(argument(1));
        std::string error;
        auto value = readField(object, argument(2), error);
        if (!value) fail(error);
        next = first + 3;
        return *value;
    }
    if (what == "store") {
        const std::string& kind = argument(1);
        const std::string& key = argument(2);
        next = first + 3;
        if (kind == "int") return store_.getInt(key);
        if (kind == "string") return store_.getString(key);
        fail("store takes int or string, not '" + kind + "'");
    }
    if (what == "active") {
        const std::string& path = argument(1);
        next = first + 2;
        // Uses findObject, not objectAt, so a path that names nothing answers false and a script
        // can expect that an object is gone.
        GameObject* object = findObject(path);
        return object != nullptr && object->activeInHierarchy();
    }
    if (what == "interactable") return interactableQuery(words, first, next);
    // The queries below take no arguments, so the end index is the same for them.
    next = first + 1;
    if (what == "scene") {
        Scene* scene = runtime_.scenes().activeScene();
        // Without an active scene the answer is empty text, not null, so it still compares as a
        // string.
        return scene ? scene->name() : std::string();
    }
    if (what == "timescale") return runtime_.time().timeScale();
    if (what == "volume") return runtime_.settings().masterVolume();
    fail("unknown query '" + what + "'");
}

// For commands that cannot go on without the object: a path that names nothing ends the run, so
// callers need no null check.
GameObject& ScriptRunner::objectAt(const std::string& path) {
    GameObject* object = findObject(path);
    if (!object) fail("no object at path '" + path + "'");
    return *object;
}

// Prints first because Failure carries no text. Callers rely on this not returning: the code after
// a failed check uses the checked value directly.
void ScriptRunner::fail(const std::string& message) {
    out_ << label_ << ":" << lineNumber_ << ": error: " << message << "\n";
    throw Failure{};
}

// count includes the command word and is only a minimum; extra words pass.
void ScriptRunner::need(const std::vector<ScriptToken>& words, std::size_t count,
                        const char* usage) {
    if (words.size() < count) fail(std::string("usage: ") + usage);
}

double ScriptRunner::number(const ScriptToken& word) {
    try {
        std::size_t used = 0;
        const double v = std::stod(word.text, &used);
        // The whole word must be consumed, so 5s is refused, and isfinite turns away inf and nan,
        // which stod accepts.
        if (used == word.text.size() && std::isfinite(v)) return v;
    } catch (const std::exception&) {
    }
    fail("'" + word.text + "' is not a number");
}

// ---- values -----------------------------------------------------------------------------

json parseScriptValue(const std::vector<ScriptToken>& words, std::size_t first) {
    // A single quoted word stays text even if it looks like JSON: "3" is a string, while a bare 3
    // is a number.
    if (first + 1 == words.size() && words[first].quoted) return words[first].text;
    std::string text;
    for (std::size_t i = first; i < words.size(); ++i) {
        if (!text.empty()) text += ' ';
        // The tokenizer removed the quotes and escapes, so dump puts them back for the parser: the
        // words [1, then "a b" then ] join to [1, "a b" ] and parse as an array.
        text += words[i].quoted ? json(words[i].text).dump() : words[i].text;
    }
    json parsed = json::parse(text, nullptr, false);
    // Parsing without exceptions marks bad input as discarded; bare words such as Main Menu then
    // become plain text.
    if (parsed.is_discarded()) return text;
    return parsed;
}

// false with an empty error means the comparison did not hold; false with error set means it made
// no sense. error is not cleared here, so pass it in empty.
bool compareScriptValues(const json& actual, const std::string& op, const json& expected,
                         std::string& error) {
    if (op == "~=") {
        if (actual.is_array() && expected.is_array()) {
            if (actual.size() != expected.size()) return false;
            for (std::size_t i = 0; i < actual.size(); ++i) {
                if (!compareScriptValues(actual[i], op, expected[i], error)) return false;
            }
            return true;
        }
        if (!numeric(actual) || !numeric(expected)) {
            error = "~= compares numbers";
            return false;
        }
        // Suits values stored as float: 0.1f widened to double differs from 0.1 by about 1.5e-9,
        // enough for == to fail.
        return std::abs(asNumber(actual) - asNumber(expected)) <= kApproxTolerance;
    }
    if (op == "==" || op == "!=") {
        // Top-level true equals 1, but inside arrays JSON equality applies, so [true] differs from
        // [1]. Text against a number is simply unequal, not an error.
        bool same = numeric(actual) && numeric(expected) ? asNumber(actual) == asNumber(expected)
                                                         : actual == expected;
        return op == "==" ? same : !same;
    }
    if (op == "<" || op == ">") {
        // Arrays compare element by element; a null in the expected array matches anything,
        // so one coordinate of a position can be bounded: < [null, 52, null].
        if (actual.is_array() && expected.is_array()) {
            // Lengths must match, nulls included: [3, 50, 9] < [null, 52, null] tests only 50 < 52
            // and holds.
            if (actual.size() != expected.size()) return false;
            for (std::size_t i = 0; i < actual.size(); ++i) {
                if (expected[i].is_null()) continue;
                // Every compared element must hold, so < and > can both fail: [1, 5] against [2,
                // 3] satisfies neither.
                if (!compareScriptValues(actual[i], op, expected[i], error)) return false;
            }
            return true;
        }
        if (!numeric(actual) || !numeric(expected)) {
            error = op + " compares numbers";
            return false;
        }
        return op == "<" ? asNumber(actual) < asNumber(expected)
                         : asNumber(actual) > asNumber(expected);
    }
    error = "unknown operator '" + op + "' (use == != < > ~=)";
    return false;
}

}  // namespace engine
