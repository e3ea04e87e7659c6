// The game's command line through the real executable: every option is honoured in
// the mode it runs in, or refused with exactly one line and exit code 2.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/engine/platform/temp_folder.h"
#include "tests/support/run_command.h"

namespace {

using engine::testing::runCommand;
using engine::testing::TempFolder;

// One command line with the result it must give. The output check is a plain substring search over
// everything the command printed.
struct Case {
    const char* args;
    int exitCode;
    const char* says;  ///< a part of the output
};

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(HaulroadOptionsTest, EachOptionIsHonouredOrRefusedWithOneMessage) {
    TempFolder folder;
    const std::string dir = folder.path().string();
    // The expect on the last line fails because no scene is called "nowhere", but it is reached
    // only after 50 frames. With --frames 10 the run ends before it and exits 0; without the limit
    // the script fails with exit code 1.
    folder.write("stops-early.hrs", "frames 50\nexpect scene == \"nowhere\"\n");
    const std::string script = dir + "/stops-early.hrs";
    const Case cases[] = {
        {"--bogus", 2, "--bogus"},
        {"--frames -1", 2, "--frames"},
        {"--frames 0", 2, "--frames"},
        {"--frames many", 2, "--frames"},
        {"--windowed 0x0", 2, "--windowed"},
        {"--windowed -5x10", 2, "--windowed"},
        {"--windowed 800x600x3", 2, "--windowed"},
        {"--windowed 800x", 2, "--windowed"},
        {"--frame-dt 0", 2, "--frame-dt"},
        {"--gui-passes 99", 2, "--gui-passes"},
        {"--network wifi", 2, "--network"},
        {"--script /nonexistent.hrs", 2, "--script"},
        {"--headless --screenshot s.png --frames 3", 2, "--screenshot needs a window"},
        {"--headless --stats", 2, "--stats needs a window"},
        {"--headless --windowed 800x600", 2, "--windowed needs a window"},
        {"--headless --fullscreen", 2, "--fullscreen needs a window"},
        {"--headless --headless-fallback", 2, "--headless-fallback"},
        {"--headless --scene sandbox", 2, "give --frames"},
        {"--realtime", 2, "--realtime"},
        {"--frame-dt 0.05", 2, "--frame-dt"},
        {"--screenshot s.png", 2, "needs --frames"},
        {"--headless-fallback --screenshot s.png --frames 3", 2, "--headless-fallback"},
        {"--version", 0, "haulroad "},
        {"--help", 0, "--headless-fallback"},
        // Honoured headless: a scene runs for its frames, the demo and scripts stop there.
        {"--headless --scene sandbox --frames 5", 0, ""},
        {"--headless --frames 7", 0, "stopped (--frames) after 7 frames"},
        {"--headless --script '$S' --frames 10", 0, ""},
        {"--headless --script '$S'", 1, "nowhere"},
    };
    for (const Case& c : cases) {
        std::string args = c.args;
        // Puts the script's real path in place of the two characters "$S". The quotes around the
        // placeholder stay, so the shell passes a path with spaces as one argument.
        if (auto at = args.find("$S"); at != std::string::npos) args.replace(at, 2, script);
        SCOPED_TRACE(args);
        // Running inside the temporary folder makes relative names such as s.png resolve there,
        // not in the directory the tests were started from.
        const auto run = runCommand("cd '" + dir + "' && '" + std::string(HR_HAULROAD_EXE) +
                                    "' --quiet --data-dir '" + dir + "/data' " + args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        // A refusal must be a single line ended by a newline and shorter than 200 characters. Runs
        // that end with 0 or 1 may print more.
        if (c.exitCode == 2) {
            EXPECT_EQ(lineCount(run.output), 1u) << run.output;
            EXPECT_LT(run.output.size(), 200u) << "a refusal says what is wrong, briefly";
        }
    }
}

TEST(HaulroadOptionsTest, NoWindowIsAnErrorUnlessTheHeadlessFallbackIsAskedFor) {
    TempFolder folder;
    // Unsetting these variables hides a display the test machine may have, so opening a window
    // fails on a developer's desktop as it does on a server.
    const std::string run = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
                            std::string(HR_HAULROAD_EXE) + "' --quiet --frames 5 --data-dir '" +
                            folder.path().string() + "'";
    const auto plain = runCommand(run);
    EXPECT_EQ(plain.exitCode, 1) << plain.output;
    EXPECT_EQ(lineCount(plain.output), 1u) << plain.output;
    // The same command with one more option: the failure to open a window now leads to a headless
    // run of the 5 frames.
    const auto fallback = runCommand(run + " --headless-fallback");
    EXPECT_EQ(fallback.exitCode, 0) << fallback.output;
    EXPECT_NE(fallback.output.find("demo stopped (--frames) after 5 frames"), std::string::npos)
        << fallback.output;
}

}  // namespace
