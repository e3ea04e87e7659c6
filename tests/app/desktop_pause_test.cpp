// Esc and a window that loses focus, as the desktop player hands them to the game:
// in a level the HUD's pause dialog opens (and Esc closes it again), in the menu
// Esc opens and closes the quit dialog, and the sandbox pauses by time alone.
// Focus coming back never resumes anything by itself.

#include <gtest/gtest.h>

#include <sstream>

#include "ads/ad_components.h"
#include "app/desktop_game.h"
#include "app/game_setup.h"
#include "engine/core/log.h"
#include "engine/headless/engine_host.h"
#include "engine/headless/script_runner.h"
#include "engine/render/desktop_app.h"

namespace {

using engine::PauseRequest;

class DesktopPause : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        engine::HostOptions options;
        options.contentDir = HR_CONTENT_DIR;
        host_ = std::make_unique<engine::EngineHost>(options);
        ASSERT_TRUE(host_->prepare([this](engine::EngineHost& h) {
            setUpGame(h, assets_);
            installSimulatedAdNetwork(h.runtime());
        }));
        addDesktopGameHooks(desktop_);
        ASSERT_TRUE(desktop_.pauseRequest);
    }
    void TearDown() override { engine::Log::setEcho(true); }

    /// Runs `script` (after loading `scene`); false with the runner's output on failure.
    ::testing::AssertionResult run(const std::string& script) {
        std::ostringstream out;
        engine::ScriptRunner runner(host_->runtime(), host_->store(), out, 0.02, {},
                                    &host_->scriptExtensions());
        if (runner.run(script, "pause") == engine::ScriptRunner::Passed)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << out.str();
    }
    void request(PauseRequest why) {
        desktop_.pauseRequest(why, host_->runtime());
        host_->runtime().step(0.02);
    }

    GameAssets assets_;  // outlives the host that uses it
    std::unique_ptr<engine::EngineHost> host_;
    engine::DesktopOptions desktop_;
};

TEST_F(DesktopPause, InALevelEscAndLostFocusOpenTheHudsPauseDialog) {
    ASSERT_TRUE(
        run("scene GamePlay\nframes 1\ntap PlayUI.StartMisssion\n"
            "tap PlayUI.ModleSelctionBtn\nframes 2"));
    const char* paused = "expect timescale ~= 0.0001\nexpect active HUD/PausePanel == true";
    const char* running = "expect timescale == 1\nexpect active HUD/PausePanel == false";
    const std::pair<PauseRequest, const char*> steps[] = {
        {PauseRequest::FocusLost, paused}, {PauseRequest::FocusLost, paused},
        {PauseRequest::Back, running},     {PauseRequest::Back, paused},
        {PauseRequest::Back, running},
    };
    for (const auto& [why, expected] : steps) {
        request(why);
        EXPECT_TRUE(run(expected));
    }
}

TEST_F(DesktopPause, InTheMenuEscOpensAndClosesTheQuitDialog) {
    ASSERT_TRUE(run("scene GUI\nframes 1"));
    request(PauseRequest::FocusLost);
    EXPECT_TRUE(run("expect active Menu/QuitPanel == false\nexpect timescale == 1"));
    request(PauseRequest::Back);
    EXPECT_TRUE(run("expect active Menu/QuitPanel == true\nexpect active Menu/MainPanel == false"));
    request(PauseRequest::Back);
    EXPECT_TRUE(run("expect active Menu/QuitPanel == false\nexpect active Menu/MainPanel == true"));
}

TEST_F(DesktopPause, TheSandboxPausesByTimeAndEscResumesIt) {
    ASSERT_TRUE(run("scene sandbox\nframes 1"));
    const char* paused = "expect timescale ~= 0.0001";
    const char* running = "expect timescale == 1";
    const std::pair<PauseRequest, const char*> steps[] = {
        {PauseRequest::FocusLost, paused}, {PauseRequest::FocusLost, paused},
        {PauseRequest::Back, running},     {PauseRequest::Back, paused},
        {PauseRequest::FocusLost, paused}, {PauseRequest::Back, running},
    };
    for (const auto& [why, expected] : steps) {
        request(why);
        EXPECT_TRUE(run(expected));
    }
}

}  // namespace
