#include "engine/render/desktop_app.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <ostream>
#include <sstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/headless/script_runner.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/input.h"
#include "engine/platform/links.h"
#include "engine/render/body_pose_blend.h"
#include "engine/render/canvas_viewport.h"
#include "engine/render/desktop_audio.h"
#include "engine/render/desktop_input.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/screenshot_files.h"
#include "engine/render/ui_painter.h"
#include "engine/render/window_requests.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_router.h"
#include "engine/visual/sprite_library.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

/// How much one press of - or = changes the player's volume.
constexpr float kVolumeStep = 0.1f;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// CPU seconds spent in each part of the frame, summed over the run.
struct FrameStats {
    double frame = 0.0;
    double physics = 0.0;
    double render = 0.0;
    long frames = 0;

    void print(std::ostream& out) const {
        if (frames == 0) return;
        const double n = static_cast<double>(frames);
        const double logic = frame - physics - render;
        out << std::fixed << std::setprecision(3) << "frames " << frames
            << ", ms per frame: game logic " << 1000.0 * logic / n << ", physics "
            << 1000.0 * physics / n << ", rendering " << 1000.0 * render / n << "\n";
    }
};

/// Overlay drawing into the same ImGui draw list as the UI, on the same canvas.
class DrawListCanvas final : public OverlayCanvas {
public:
    DrawListCanvas(const CanvasViewport& v, ImDrawList& list, ImFont* font)
        : v_(v), list_(list), font_(font) {}

    void fillRect(const Rect& r, Vec4 color) override {
        list_.AddRectFilled(
            px(Vec2(r.x, r.y)), px(Vec2(r.x + r.width, r.y + r.height)),
            ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, color.a)));
    }
    void label(const Rect& r, std::string_view text, float size, Vec4 color) override {
        if (!font_) return;
        const float s = size * v_.scale;
        const ImVec2 extent =
            font_->CalcTextSizeA(s, 1.0e9f, 0.0f, text.data(), text.data() + text.size());
        const ImVec2 c = px(Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
        list_.AddText(font_, s, ImVec2(c.x - extent.x * 0.5f, c.y - extent.y * 0.5f),
                      ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, color.a)),
                      text.data(), text.data() + text.size());
    }

    Vec2 size() const override { return v_.canvasSize; }

private:
    ImVec2 px(Vec2 p) const {
        const Vec2 w = v_.toWindow(p);
        return ImVec2(w.x, w.y);
    }
    const CanvasViewport v_;  // a copy: callers pass the frame's viewport as a temporary
    ImDrawList& list_;
    ImFont* font_;
};

class Player {
public:
    Player(const DesktopOptions& options, EngineHost& host, DesktopWindow& window,
           std::ostream& out, DesktopSettings settings, std::filesystem::path settingsFile)
        : options_(options),
          host_(host),
          window_(window),
          out_(out),
          router_(host.runtime()),
          input_(router_),
          settings_(std::move(settings)),
          settingsFile_(std::move(settingsFile)),
          lastFullscreen_(window.fullscreen()) {}

    /// Hooks the window into the frame loop: events and input before update, the
    /// picture at the render point. Hooks set by others keep running after ours.
    void attach() {
        if (options_.overlay.press) input_.setPressFilter(options_.overlay.press);
        input_.setBindings(settings_.keyBindings);
        Runtime& runtime = host_.runtime();
        if (options_.applySettings) options_.applySettings(settings_, runtime);
        // In a window a link really opens; headless runs only record it.
        host_.links().setOpener(
            [](const std::string& address) { openWithSystemOpener(desktopAddressFor(address)); });
        addWindowCommand();
        FrameHooks& hooks = runtime.hooks();
        hooks.pollInput = [this, next = hooks.pollInput] {
            pumpEvents();
            input_.sample();
            Runtime& runtime = host_.runtime();
            const Vec2 screen = window_.size();
            runtime.settings().setScreenSize(screen.x, screen.y);
            const DrivingInput& now = input_.driving();
            const DrivingInput& before = input_.previousDriving();
            if (Input* keys = runtime.service<Input>()) writeDrivingChanges(now, before, *keys);
            if (options_.drivingInputSink) options_.drivingInputSink(now, before, runtime);
            keepSettings();
            // The game mutes and unmutes itself (a paused level); the player's own
            // volume from the settings sits on top of that.
            audio_.setMasterVolume(runtime.settings().masterVolume() * settings_.volume);
            audio_.setEngineRpm(options_.engineRpm ? options_.engineRpm(runtime) : 0.0f);
            if (next) next();
        };
        hooks.render = [this, next = hooks.render] {
            if (next) next();
            drawFrame();
        };
        if (hooks.physicsStep) {
            hooks.physicsStep = [this, next = hooks.physicsStep](float seconds) {
                const auto start = Clock::now();
                next(seconds);
                stats_.physics += secondsSince(start);
                if (const Scene* scene = host_.runtime().scenes().activeScene())
                    poses_.capture(*scene, seconds);
            };
        }
    }

    /// The real clock: one frame per display refresh (or the game's target rate).
    int runRealClock() {
        auto last = Clock::now();
        while (!quit_ && !done()) step(secondsSince(std::exchange(last, Clock::now())));
        return exitCode_;
    }

    /// A script first, then real frames until the screenshot frame if it is still ahead.
    int runScript(const std::filesystem::path& script) {
        ScriptRunner runner(host_.runtime(), host_.store(), out_, options_.frameSeconds,
                            ScriptRunner::FrameClock::Simulated, &host_.scriptExtensions());
        // The window closing, or the last frame asked for, ends the script there.
        runner.stopWhen([this] { return quit_ || done(); });
        const int result = runner.runFile(script.string());
        if (host_.application().quitRequested()) quit_ = true;
        while (!quit_ && options_.screenshot && !done()) step(options_.frameSeconds);
        return exitCode_ != 0 ? exitCode_ : result;
    }

    void printStats() const { stats_.print(out_); }

private:
    bool done() const {
        return options_.frames > 0 &&
               host_.runtime().time().frameCount() >= static_cast<std::uint64_t>(options_.frames);
    }

    void step(double realSeconds) {
        const auto start = Clock::now();
        host_.runtime().step(realSeconds);
        // The game asked to end (its quit dialog): the window closes after this frame.
        if (host_.application().quitRequested()) quit_ = true;
        stats_.frame += secondsSince(start);
        ++stats_.frames;
        pace(start);
    }

    /// Sleeps off the rest of the frame when the game asks for a lower rate than the display's.
    void pace(Clock::time_point frameStart) const {
        const int fps = host_.runtime().settings().targetFrameRate();
        if (fps <= 0 || options_.script) return;
        const auto budget = std::chrono::duration<double>(1.0 / fps);
        const auto spent = Clock::now() - frameStart;
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }

    CanvasViewport viewport() const {
        return CanvasViewport::scaled(window_.size(),
                                      Vec2(kReferenceCanvasWidth, kReferenceCanvasHeight));
    }

    /// `window focus-lost` and `window escape` in a script put those events into the
    /// window's own queue, so they take the path a real window manager's do.
    void addWindowCommand() {
        host_.scriptExtensions().addCommand(
            "window", "window focus-lost|escape", [this](ScriptCall& call) {
                const auto& words = call.words();
                const std::string what = words.size() == 2 ? words[1].text : "";
                SDL_Event e{};
                if (what == "focus-lost") {
                    e.type = SDL_WINDOWEVENT;
                    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
                    e.window.windowID = window_.id();
                } else if (what == "escape") {
                    e.type = SDL_KEYDOWN;
                    e.key.keysym.sym = SDLK_ESCAPE;
                    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
                    e.key.windowID = window_.id();
                } else {
                    call.fail("window wants focus-lost or escape");
                }
                if (SDL_PushEvent(&e) < 0) call.fail(std::string("window: ") + SDL_GetError());
            });
    }

    /// Writes the settings file when the player changed one in game.
    void keepSettings() {
        DesktopSettings now = settings_;
        if (options_.collectSettings) options_.collectSettings(now, host_.runtime());
        if (volume_) now.volume = *std::exchange(volume_, std::nullopt);
        // Only F11 counts: --fullscreen chose this run's window, not the saved one.
        if (window_.fullscreen() != lastFullscreen_) now.fullscreen = window_.fullscreen();
        lastFullscreen_ = window_.fullscreen();
        if (resized_ && !now.fullscreen) {
            const Vec2 size = window_.size();
            now.windowWidth = static_cast<int>(size.x);
            now.windowHeight = static_cast<int>(size.y);
        }
        resized_ = false;
        if (now == settings_) return;
        settings_ = std::move(now);
        settings_.save(settingsFile_);
    }

    void requestPause(PauseRequest why) {
        if (options_.pauseRequest) options_.pauseRequest(why, host_.runtime());
    }

    void takeScreenshot() {
        const std::filesystem::path folder = options_.screenshotDir.empty()
                                                 ? defaultPicturesDir(options_.host.dataDir)
                                                 : options_.screenshotDir;
        std::string error;
        if (auto path = claimScreenshotFile(folder, std::chrono::system_clock::now(), error))
            screenshotRequested_ = *path;
        else
            Log::error(error);
    }

    /// The player's own part of an event: quitting, pausing, full screen, screenshots.
    void act(WindowRequest request) {
        switch (request) {
            case WindowRequest::Quit:
                quit_ = true;
                break;
            case WindowRequest::FocusLost:
                input_.releaseAll();
                requestPause(PauseRequest::FocusLost);
                break;
            case WindowRequest::Back:
                requestPause(PauseRequest::Back);
                break;
            case WindowRequest::ToggleFullscreen:
                window_.toggleFullscreen();
                break;
            case WindowRequest::Screenshot:
                takeScreenshot();
                break;
            case WindowRequest::Resized:
                resized_ = true;
                break;
            case WindowRequest::VolumeDown:
            case WindowRequest::VolumeUp: {
                const float step = request == WindowRequest::VolumeUp ? kVolumeStep : -kVolumeStep;
                const float volume = std::clamp(settings_.volume + step, 0.0f, 1.0f);
                // Whole steps, so ten presses always reach silence or full volume.
                volume_ = std::round(volume / kVolumeStep) * kVolumeStep;
                break;
            }
            case WindowRequest::None:
                break;
        }
    }

    void pumpEvents() {
        SDL_Event e;
        const CanvasViewport v = viewport();
        const Vec2 size = window_.size();
        while (SDL_PollEvent(&e)) {
            act(windowRequestFor(e));
            input_.handle(e, v, size);
        }
    }

    void drawFrame() {
        const auto start = Clock::now();
        int width = 0, height = 0;
        window_.drawableSize(width, height);
        if (Scene* scene = host_.runtime().scenes().activeScene()) {
            SceneView view = options_.sceneView ? options_.sceneView(*scene) : SceneView{};
            poses_.setFraction(BodyPoseBlend::fractionOf(host_.runtime().time()));
            view.poses = &poses_;
            view.sprites = &host_.sprites();
            scenes_.draw(*scene, width, height, view);
            window_.beginUi();
            paintUi(*scene, viewport(), *ImGui::GetBackgroundDrawList(), window_.font(),
                    spritePictures());
            if (options_.overlay.paint) {
                DrawListCanvas canvas(viewport(), *ImGui::GetBackgroundDrawList(), window_.font());
                options_.overlay.paint(canvas);
            }
            window_.endUi();
            scenes_.textures().dropUnused();
        }
        const std::uint64_t frame = host_.runtime().time().frameCount();
        if (options_.screenshot && frame == static_cast<std::uint64_t>(options_.frames))
            saveScreenshot(*options_.screenshot, true);
        if (screenshotRequested_) {
            saveScreenshot(*screenshotRequested_, false);
            screenshotRequested_.reset();
        }
        window_.present();
        stats_.render += secondsSince(start);
    }

    /// Sprites by name from the game's library, on the scene renderer's GPU textures.
    SpritePictures spritePictures() {
        return [this](std::string_view name) -> std::optional<SpritePicture> {
            const std::shared_ptr<const Sprite> sprite = host_.sprites().sprite(name);
            if (!sprite) return std::nullopt;
            const Vec2 uvMin = sprite->uvMin(), uvMax = sprite->uvMax();
            // Sprite rectangles count from the lower left, texture rows from the top.
            return SpritePicture{scenes_.textures().textureFor(sprite->texture),
                                 Vec2(uvMin.x, 1.0f - uvMax.y), Vec2(uvMax.x, 1.0f - uvMin.y)};
        };
    }

    void saveScreenshot(const std::filesystem::path& path, bool exitAfter) {
        std::string error;
        if (writePng(path, window_.readFrame(), error)) {
            out_ << "screenshot written to " << path.string() << "\n";
        } else {
            Log::error(error);
            if (exitAfter) exitCode_ = 2;
        }
        if (exitAfter) quit_ = true;
    }

    const DesktopOptions& options_;
    EngineHost& host_;
    DesktopWindow& window_;
    std::ostream& out_;
    PointerRouter router_;
    DesktopInput input_;
    SceneRenderer scenes_;
    BodyPoseBlend poses_;
    DesktopAudio audio_;
    FrameStats stats_;
    DesktopSettings settings_;
    std::filesystem::path settingsFile_;
    std::optional<std::filesystem::path> screenshotRequested_;
    bool resized_ = false;
    bool lastFullscreen_ = false;
    std::optional<float> volume_;  // the player changed their volume this frame
    bool quit_ = false;
    int exitCode_ = 0;
};

}  // namespace

int runDesktop(const DesktopOptions& options, const EngineHost::GameSetup& setup,
               std::ostream& out) {
    if (options.quiet) Log::setEcho(false);
    if (options.screenshot && options.frames <= 0) {
        out << "error: --screenshot needs --frames N (the frame to capture)\n";
        return ScriptRunner::ScriptError;
    }
    const std::filesystem::path settingsFile = options.settingsFile.empty()
                                                   ? defaultConfigDir() / DesktopSettings::kFileName
                                                   : options.settingsFile;
    DesktopSettings settings = DesktopSettings::load(settingsFile);
    WindowOptions shape = options.window;
    if (!options.windowSizeGiven) {
        shape.width = settings.windowWidth;
        shape.height = settings.windowHeight;
        shape.fullscreen = shape.fullscreen || settings.fullscreen;
    }
    std::string error;
    std::optional<DesktopWindow> window = DesktopWindow::open(shape, error);
    if (!window) {
        std::cerr << "haulroad: cannot open a window: " << error << "\n";
        return kNoDisplay;
    }
    int result = ScriptRunner::ScriptError;
    {
        EngineHost host(options.host);
        if (!host.prepare(setup)) return ScriptRunner::ScriptError;
        if (!host.loadStartScene(options.startScene)) return ScriptRunner::ScriptError;
        Player player(options, host, *window, out, std::move(settings), settingsFile);
        player.attach();
        result = options.script ? player.runScript(*options.script) : player.runRealClock();
        if (options.stats) player.printStats();
    }
    return result;
}

}  // namespace engine
