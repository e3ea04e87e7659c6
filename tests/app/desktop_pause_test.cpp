// Esc and a window that loses focus pause the sandbox: time all but stops; Esc
// again resumes, and focus coming back never resumes by itself.

#include <gtest/gtest.h>

#include "app/desktop_game.h"
#include "engine/core/log.h"
#include "engine/headless/engine_host.h"
#include "engine/render/desktop_app.h"
#include "vehicle/vehicle_assets.h"
#include "vehicle/vehicle_components.h"

namespace {

using engine::PauseRequest;

TEST(DesktopPauseTest, EscAndLostFocusPauseTheSandboxAndEscResumesIt) {
    engine::Log::setEcho(false);
    VehicleAssets assets;
    engine::HostOptions hostOptions;
    hostOptions.contentDir = HR_CONTENT_DIR;
    engine::EngineHost host(hostOptions);
    ASSERT_TRUE(host.prepare([&assets](engine::EngineHost& h) {
        setUpVehicles(h.runtime(), h.options().contentDir, assets);
    }));
    ASSERT_TRUE(host.loadStartScene("sandbox"));
    engine::DesktopOptions options;
    addDesktopGameHooks(options);
    ASSERT_TRUE(options.pauseRequest);
    engine::Runtime& runtime = host.runtime();
    const float running = runtime.time().timeScale();

    struct Step {
        PauseRequest request;
        bool paused;
    };
    const Step steps[] = {
        {PauseRequest::FocusLost, true}, {PauseRequest::FocusLost, true},
        {PauseRequest::Back, false},     {PauseRequest::Back, true},
        {PauseRequest::FocusLost, true}, {PauseRequest::Back, false},
    };
    int i = 0;
    for (const Step& s : steps) {
        options.pauseRequest(s.request, runtime);
        runtime.step(0.02);
        if (s.paused)
            EXPECT_FLOAT_EQ(runtime.time().timeScale(), 0.0001f) << "step " << i;
        else
            EXPECT_FLOAT_EQ(runtime.time().timeScale(), running) << "step " << i;
        ++i;
    }
    engine::Log::setEcho(true);
}

}  // namespace
