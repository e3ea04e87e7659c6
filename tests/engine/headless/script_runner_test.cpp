/*
 * Tests script runs at two levels. Some tests start the real executable and judge its exit code
 * and output; others hand script text to a ScriptRunner on an EngineHost inside the test process
 * and judge the returned result and the text gathered in a stream. The fixtures' run helpers make
 * a new runner for each call but keep the host and the stream, so scene, time scale and earlier
 * output carry over within a test unless it resets them. The last test calls compareScriptValues
 * directly, without a runner.
 */
#include "engine/headless/script_runner.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/headless/engine_host.h"
#include "engine/physics/rigidbody.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/support/run_command.h"

namespace engine {
namespace {

using testing::RunResult;

/// Runs the real executable, as CI and developers do, with its saved game in
/// `dataDir` (a throwaway folder when none is given, never the player's own).
RunResult runHaulroad(const std::string& arguments, const std::filesystem::path& dataDir = {}) {
    // Made on every call, even when a folder is given, and kept until runCommand has returned, so
    // the process has its data folder for the whole run.
    const testing::TempFolder throwaway;
    const std::filesystem::path data = dataDir.empty() ? throwaway.path() : dataDir;
    // The quotes keep a data path with spaces in one piece. The arguments are appended as they
    // stand, so that "--script" and its path arrive as two words.
    const std::string command = std::string(HR_HAULROAD_EXE) + " --headless --quiet --data-dir '" +
                                data.string() + "' " + arguments;
    return testing::runCommand(command);
}

std::string fixture(const char* name) {
    return std::string(HR_TEST_FIXTURES) + "/scripts/" + name;
}

TEST(ScriptRunnerTest, PassingScriptExitsZero) {
    const RunResult r = runHaulroad("--script " + fixture("passing.hrs"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(ScriptRunnerTest, FailingExpectExitsOneNamingItsLineAndBothValues) {
    const RunResult r = runHaulroad("--script " + fixture("failing.hrs"));
    EXPECT_EQ(r.exitCode, 1) << r.output;
    // The message has to carry the script's file name, the line, the value found, and the operator
    // with the value wanted.
    EXPECT_NE(r.output.find("failing.hrs:4: expect failed: got 2, expected == 3"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find(":5:"), std::string::npos) << r.output;
}

TEST(ScriptRunnerTest, TheSavedGameOfOneRunIsReadByTheNext) {
    // The scripts get a folder of their own, so the data folder is the only place through which
    // one run can hand values to the next.
    const testing::TempFolder data;
    const testing::TempFolder scripts;
    const auto write = scripts.write("write.hrs",
                                     "store int level_number 7\n"
                                     "store string BundleIdentifier \"com.haulroad.game\"\n");
    const auto check =
        scripts.write("check.hrs",
                      "expect store int level_number == 7\n"
                      "expect store string BundleIdentifier == \"com.haulroad.game\"\n");
    const RunResult first = runHaulroad("--script " + write.string(), data.path());
    // Stops the test here on failure, since the second run can prove nothing if the first did not
    // store the values.
    ASSERT_EQ(first.exitCode, 0) << first.output;

    const RunResult second = runHaulroad("--script " + check.string(), data.path());
    EXPECT_EQ(second.exitCode, 0) << second.output;
    // Without a data folder the run gets a new throwaway one. The script that has just passed must
    // now fail its expectation, which shows that the values came from the folder and not from
    // defaults.
    const RunResult elsewhere = runHaulroad("--script " + check.string());
    EXPECT_EQ(elsewhere.exitCode, 1) << "another data folder holds another saved game";
}

TEST(ScriptRunnerTest, ScriptsDriveTheSandboxTruckThroughTheInputAxes) {
    const RunResult r = runHaulroad("--script " + fixture("drive_sandbox.hrs"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(ScriptRunnerTest, DemoRunsWithoutAScript) {
    const RunResult r = runHaulroad("");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The command line includes --quiet, and this line must appear in the output all the same.
    EXPECT_NE(r.output.find("Clock restarted"), std::string::npos) << r.output;
}

HostOptions realContent() {
    HostOptions options;
    options.contentDir = defaultContentDir();
    return options;
}

/// Runs script text in-process against the real content.
struct InProcess : ::testing::Test {
    EngineHost host{realContent()};
    std::ostringstream out;
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on a
    // prepared host.
    void SetUp() override { ASSERT_TRUE(host.prepare({})); }
    // The "t" is the script name that starts each message, as in "t:2: error". No extensions are
    // passed on, so commands registered with the host are unknown to this runner; a test that
    // needs them builds its own.
    int run(const std::string& script) {
        ScriptRunner runner(host.runtime(), host.store(), out, 0.02);
        return runner.run(script, "t");
    }
};

using ScriptRunnerErrors = InProcess;

TEST_F(ScriptRunnerErrors, ScriptErrorsExitTwoAndStopTheRun) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"scene demo\nfly away", "t:2: error: unknown command 'fly'"},
        {"scene nowhere", "t:1: error: scene 'nowhere' did not load"},
        {"scene demo\nclick Canvas/Nope", "t:2: error: no object at path 'Canvas/Nope'"},
        {"scene demo\nclick Clock", "t:2: error: 'Clock' has no Button or Slider"},
        {"frames x", "t:1: error: 'x' is not a number"},
        {"axis Vertical fast", "t:1: error: 'fast' is not a number"},
        {"key Enter down", "t:1: error: unknown key 'Enter'"},
        {"key Space pressed", "t:1: error: key takes down or up, not 'pressed'"},
        {"scene demo\nexpect field Clock DemoTicker.ticks", "t:2: error: expect needs an operator"},
        {"scene demo\nexpect scene <> demo", "t:2: error: unknown operator '<>'"},
        {"print \"unterminated", "t:1: error: unterminated quoted text"},
        {"scene demo\nset Sun Timecube.size 3", "t:2: error: "},
        {"scene demo\nexpect field Sun DemoSpinner.nothing == 1", "t:2: error: "},
    };
    for (const Case& c : cases) {
        // The stream is shared by all rows; without this, a message from an earlier row could
        // satisfy the search below.
        out.str("");
        // The added line is a trap. If the run went on past the error, its expectation would fail,
        // giving ExpectFailed instead of ScriptError and putting "never" into the output.
        EXPECT_EQ(run(std::string(c.script) + "\nexpect scene == never"), ScriptRunner::ScriptError)
            << c.script;
        EXPECT_NE(out.str().find(c.message), std::string::npos) << c.script << "\n" << out.str();
        EXPECT_EQ(out.str().find("never"), std::string::npos) << "the run went on after the error";
    }
}

TEST_F(ScriptRunnerErrors, WaitAtTimeScaleZeroIsAnErrorNotAHang) {
    // At scale zero game time does not advance however many frames run, so a wait for one second
    // of it could not end.
    host.runtime().time().setTimeScale(0.0f);
    EXPECT_EQ(run("scene demo\nwait 1"), ScriptRunner::ScriptError);
    // The scale has not been put back, so this shows that realwait does not depend on it.
    EXPECT_EQ(run("realwait 0.1"), ScriptRunner::Passed);
}

TEST_F(InProcess, GameRegisteredCommandsAndPrintTopicsRunBesideTheRunnersOwn) {
    // The handlers hold this by reference while the host keeps them beyond the test body, so they
    // may run only within this test.
    int counted = 0;
    host.scriptExtensions().addCommand("count", "count N", [&counted](ScriptCall& call) {
        counted += static_cast<int>(call.number(1));
        // The total carries over between runs: 2 and 3 make 5, which is not above 5 and passes;
        // the later "count 1" makes 6 and fails the expectation.
        if (counted > 5) call.expectFailed("counted past 5");
    });
    host.scriptExtensions().addPrintTopic("counter", "print counter", [&counted](ScriptCall& call) {
        call.printLine("counted " + std::to_string(counted));
    });
    host.scriptExtensions().addCommand("explode", "explode",
                                       [](ScriptCall&) { throw std::runtime_error("boom"); });
    ScriptRunner runner(host.runtime(), host.store(), out, 0.02,
                        ScriptRunner::FrameClock::Simulated, &host.scriptExtensions());

    EXPECT_EQ(runner.run("count 2\ncount 3\nprint counter", "t"), ScriptRunner::Passed);
    EXPECT_NE(out.str().find("t:3: counted 5"), std::string::npos) << out.str();
    EXPECT_EQ(runner.run("count 1", "t"), ScriptRunner::ExpectFailed);
    EXPECT_NE(out.str().find("t:1: expect failed: counted past 5"), std::string::npos);
    EXPECT_EQ(runner.run("count many", "t"), ScriptRunner::ScriptError);
    // An exception thrown by a handler must not escape from run. It becomes a script error with
    // the command's name and the exception's text, and the second line is not reached.
    EXPECT_EQ(runner.run("explode\nexpect scene == never", "t"), ScriptRunner::ScriptError);
    EXPECT_NE(out.str().find("t:1: error: 'explode' failed: boom"), std::string::npos);
    EXPECT_EQ(run("count 1"), ScriptRunner::ScriptError) << "a runner without extensions";
}

TEST_F(InProcess, PrintLinksShowsEachOpenedLinkOnce) {
    host.links().open("market://details?id=a.b");
    EXPECT_EQ(run("print links\nprint links"), ScriptRunner::Passed);
    EXPECT_NE(out.str().find("t:1: link market://details?id=a.b"), std::string::npos);
    // Both prints belong to one run. The second finds nothing new to show, so no output may carry
    // its line number.
    EXPECT_EQ(out.str().find("t:2:"), std::string::npos) << out.str();
    // Printing marks the link as shown but must not take it off the host's own list.
    EXPECT_EQ(host.links().opened().size(), 1u);
}

/// Runs script text in-process against a small scene of bound controls.
struct ControlsScene : ::testing::Test {
    // The host takes its options when it is constructed, so a lambda called on the spot fills them
    // in first.
    EngineHost host{[] {
        HostOptions options;
        options.contentDir = std::string(HR_TEST_FIXTURES) + "/script_controls";
        return options;
    }()};
    std::ostringstream out;
    void SetUp() override {
        ASSERT_TRUE(host.prepare({}));
        ASSERT_TRUE(host.loadStartScene(""));
    }
    int run(const std::string& script) {
        ScriptRunner runner(host.runtime(), host.store(), out, 0.02);
        return runner.run(script, "t");
    }
};

TEST_F(ControlsScene, ControlsAreFoundByWhatTheyDoAndObjectsByTypeOrTag) {
    // A matching button that is shown but not interactable fails the expectation, while no
    // matching button at all is a script error. In the place row the crate lands on [10, 2, 4]
    // without an offset, and the offset 0 1 0 raises that to [10, 3, 4].
    struct Case {
        const char* script;
        int result;
        const char* message;  ///< in the output, when not empty
    } cases[] = {
        // tap presses the shown button bound to the operation with that argument.
        {"tap Slider.setValue 7\nexpect field Canvas/Gauge Slider.value == 7", ScriptRunner::Passed,
         ""},
        {"tap Slider.setValue 3\nexpect field Canvas/Gauge Slider.value == 0",
         ScriptRunner::ExpectFailed,
         "t:1: expect failed: the button 'Canvas/SetThree' bound to "
         "Slider.setValue 3 is shown but not interactable"},
        {"tap Slider.setValue 9", ScriptRunner::ScriptError,
         "t:1: error: no shown button is bound to Slider.setValue 9"},
        {"tap Slider.setValue", ScriptRunner::ScriptError,
         "no shown button is bound to Slider.setValue"},
        {"tap DemoTicker.Restart\nexpect log \"Clock restarted\"", ScriptRunner::Passed, ""},
        {"expect interactable Slider.setValue 7 == true\n"
         "expect interactable Slider.setValue 3 == false\nprint interactable DemoTicker.Restart",
         ScriptRunner::Passed, "t:3: true"},
        {"expect interactable Slider.setValue 9 == false", ScriptRunner::ScriptError,
         "no shown button is bound to Slider.setValue 9"},
        // call runs the operation on the first enabled component of a shown object.
        {"call Slider.setValue 4\nexpect field @Slider Slider.value == 4", ScriptRunner::Passed,
         ""},
        {"call Slider.setValue fast", ScriptRunner::ScriptError, "is not a number"},
        {"call Nothing.Restart", ScriptRunner::ScriptError,
         "no shown object has an enabled Nothing"},
        {"call Slider", ScriptRunner::ScriptError, "'Slider' is not TYPE.OPERATION"},
        // @TYPE skips hidden objects; tag:TAG names the first shown object with the tag.
        {"set @DemoTicker DemoTicker.interval 2\nexpect field Clock DemoTicker.interval == 2\n"
         "expect field Spare DemoTicker.interval == 9",
         ScriptRunner::Passed, ""},
        {"expect active tag:Cargo == true\nexpect active tag:Nothing == false\n"
         "expect active @Nothing == false",
         ScriptRunner::Passed, ""},
        {"print field @Nothing Slider.value", ScriptRunner::ScriptError,
         "no object at path '@Nothing'"},
        // A reference prints as its object's path.
        {"print field Canvas/SetSeven Button.onClick[0].target", ScriptRunner::Passed,
         "t:1: \"Canvas/Gauge\""},
        {"place tag:Cargo at Dock 0 1 0\nexpect field Crate Transform.localPosition ~= [10, 3, 4]\n"
         "place Crate at Dock\nexpect field Crate Transform.localPosition ~= [10, 2, 4]",
         ScriptRunner::Passed, ""},
        {"place Crate Dock", ScriptRunner::ScriptError, "usage: place PATH at PATH2 [DX DY DZ]"},
        {"place Crate at Dock 1 2", ScriptRunner::ScriptError, "usage: place"},
    };
    for (const Case& c : cases) {
        out.str("");
        // Rows change the scene, such as the first one setting the gauge to 7, so each row starts
        // from a newly loaded one.
        ASSERT_TRUE(host.runtime().scenes().loadSceneNow("controls"));
        EXPECT_EQ(run(c.script), c.result) << c.script << "\n" << out.str();
        // An empty message is found at position 0 of any text, so rows without one are judged by
        // their result alone.
        EXPECT_NE(out.str().find(c.message), std::string::npos) << c.script << "\n" << out.str();
    }
}

TEST_F(ControlsScene, PlaceLeavesTheBodyAtRest) {
    ASSERT_EQ(run("frames 30\nplace Crate at Dock"), ScriptRunner::Passed) << out.str();
    const auto* crate = host.runtime().find("Crate")->getComponent<Rigidbody>();
    // The comparison is exact because place has to clear both velocities, not just reduce them. It
    // is the script's last line, so no frame follows in which the body could pick up speed again.
    EXPECT_EQ(crate->velocity(), Vec3(0.0f));
    EXPECT_EQ(crate->angularVelocity(), Vec3(0.0f));
}

// Once the game asks to end, no further line or frame runs, and the run keeps the
// result of the expectations before it.
TEST_F(ControlsScene, TheRunEndsWhenTheGameAsksTheApplicationToEnd) {
    host.application().quit();
    EXPECT_EQ(run("frames 1\nexpect scene == never"), ScriptRunner::Passed) << out.str();
    EXPECT_NE(out.str().find("t:1: the application quit"), std::string::npos) << out.str();
    EXPECT_EQ(host.runtime().time().frameCount(), 1u);
    out.str("");
    // The request to quit still stands, but the line at hand is checked before the run ends, so
    // its failure counts.
    EXPECT_EQ(run("expect scene == wrong"), ScriptRunner::ExpectFailed) << out.str();
}

TEST(ScriptValueTest, ComparisonsTable) {
    using json = nlohmann::json;
    // Numbers compare by value, so 3 equals 3.0. The ~= rows bracket the tolerance: a difference
    // of 0.0004 holds and one of 0.002 does not. Lists compare element by element, so 53 against a
    // bound of 52 fails the whole list, and lists of different lengths do not match.
    struct Case {
        json actual;
        const char* op;
        json expected;
        bool holds;
    } cases[] = {
        {3, "==", 3.0, true},
        {3, "!=", 4, true},
        {2.5, "<", 3, true},
        {2.5, ">", 3, false},
        {0.3000001, "~=", 0.3, true},
        {0.302, "~=", 0.3, false},
        {"GUI", "==", "GUI", true},
        {"GUI", "==", "GamePlay", false},
        {true, "==", true, true},
        {json::array({1, 2, 3}), "~=", json::array({1, 2, 3.0004}), true},
        {json::array({1, 2}), "~=", json::array({1, 2, 3}), false},
        // Bounds on single coordinates: null elements match anything.
        {json::array({16, 48.7, 90}), "<", json::array({nullptr, 52, nullptr}), true},
        {json::array({16, 53, 90}), "<", json::array({nullptr, 52, nullptr}), false},
        {json::array({16, 53, 90}), ">", json::array({10, 50, 80}), true},
        {json::array({16, 53}), ">", json::array({10, 50, 80}), false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(compareScriptValues(c.actual, c.op, c.expected, error), c.holds)
            << c.actual.dump() << " " << c.op << " " << c.expected.dump();
        // A comparison that does not hold is an ordinary answer, not an error; lists of different
        // lengths also leave the text empty.
        EXPECT_TRUE(error.empty()) << error;
    }
    std::string error;
    // Text and a number have no order, so this must fill in the error. The returned value is
    // ignored, as the error is what tells this case from a plain false.
    compareScriptValues("text", "<", 3, error);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine
