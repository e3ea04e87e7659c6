#pragma once
// The desktop player: opens the window and runs the frame loop on the real clock,
// drawing the 3D scene and the UI each frame. A script (as in headless runs) or a
// screenshot frame lets a machine check the result without a person.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "engine/headless/engine_host.h"
#include "engine/render/desktop_input.h"
#include "engine/render/desktop_settings.h"
#include "engine/render/desktop_window.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/screen_overlay.h"

namespace engine {

/// Why the player asks the game to pause.
enum class PauseRequest {
    Back,       ///< Esc: pause in a level, back (or quit dialog) in a menu
    FocusLost,  ///< the window lost the keyboard: pause, never resume by itself
};

struct DesktopOptions {
    HostOptions host;
    WindowOptions window;
    std::string startScene;  ///< empty: the first scene of the build order
    /// Runs this script (simulated frames of `frameSeconds`) instead of the real clock.
    std::optional<std::filesystem::path> script;
    double frameSeconds = 0.02;
    /// Writes the picture of frame `frames` here, then quits.
    std::optional<std::filesystem::path> screenshot;
    /// Quits after this many frames; 0 runs until the window closes.
    int frames = 0;
    /// Prints CPU time per frame by part when the run ends.
    bool stats = false;
    bool quiet = false;
    /// Receives keyboard and controller driving input every frame before update, after
    /// the axes and keys went into the Input service: the game maps the controller's
    /// buttons onto its own keys here.
    /// `before` is what the devices said the frame before: write only what changed, so
    /// a script's held values survive resting devices.
    std::function<void(const DrivingInput& now, const DrivingInput& before, Runtime&)>
        drivingInputSink;
    /// The player asks the game to pause or go back (Esc, the window losing focus);
    /// what that means in the current scene is the game's business.
    std::function<void(PauseRequest, Runtime&)> pauseRequest;
    /// The player's settings were read (at start): the game applies its part (control mode).
    std::function<void(const DesktopSettings&, Runtime&)> applySettings;
    /// Asked every frame for the game's part of the settings as it stands (the
    /// control mode the player picked in game), so a change is saved.
    std::function<void(DesktopSettings&, const Runtime&)> collectSettings;
    /// Where F12 screenshots go; empty: the pictures folder (defaultPicturesDir).
    std::filesystem::path screenshotDir;
    /// The settings file; empty: settings.json in the config folder (defaultConfigDir).
    std::filesystem::path settingsFile;
    /// --windowed was given: its size wins over the saved one.
    bool windowSizeGiven = false;
    /// The game's part of the view each frame: its eye where the scene has no camera,
    /// the object the view follows, the colours of bare colliders. The blend between
    /// physics steps is the player's own.
    std::function<SceneView(const Scene&)> sceneView;
    /// Revolutions per minute of the player's engine, for the engine tone; 0 is silent.
    std::function<float(const Runtime&)> engineRpm;
    /// Drawn over the game's UI each frame.
    ScreenOverlay overlay;
};

/// Exit code for "no window could be opened": the caller decides (an error, or headless).
inline constexpr int kNoDisplay = 3;

/// Runs the player and returns the exit code (0 fine, 1 an expect failed, 2 an error,
/// kNoDisplay without a display).
int runDesktop(const DesktopOptions& options, const EngineHost::GameSetup& setup,
               std::ostream& out);

}  // namespace engine
