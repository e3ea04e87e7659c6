/*
 * Runs a game in a window: runDesktop() opens the window, prepares the host, and lets a Player
 * drive frames from the real clock or a script. Player works through the runtime's frame hooks.
 * Input events are gathered and sampled at pollInput, body poses are captured after each physics
 * step, and the render hook draws the scene, then the UI, then the overlay, and presents the
 * result. Quit keys, the game's own quit request and the --screenshot capture all end the loop
 * through quit_, while exitCode_ carries a failed capture to the caller.
 */
#include "engine/render/desktop_app.h"

#include <SDL.h>
#include <imgui.h>

#include <chrono>
#include <ctime>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/headless/script_runner.h"
#include "engine/platform/input.h"
#include "engine/platform/links.h"
#include "engine/render/body_pose_blend.h"
#include "engine/render/canvas_viewport.h"
#include "engine/render/desktop_audio.h"
#include "engine/render/desktop_input.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/ui_painter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_router.h"
#include "engine/visual/sprite_library.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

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
        // What neither timer covers counts as game logic: a 16 ms frame with 3 of physics and 5 of
        // rendering leaves 8.
        const double logic = frame - physics - render;
        out << std::fixed << std::setprecision(3) << "frames " << frames
            << ", ms per frame: game logic " << 1000.0 * logic / n << ", physics "
            << 1000.0 * physics / n << ", rendering " << 1000.0 * render / n << "\n";
    }
};

std::filesystem::path screenshotName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream name;
    name << "haulroad-" << std::put_time(&local, "%Y%m%d-%H%M%S") << ".png";
    return name.str();
}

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
        // The text is centred on the box: its top left corner lies half its measured extent away
        // from the middle.
        const ImVec2 c = px(Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
        list_.AddText(font_, s, ImVec2(c.x - extent.x * 0.5f, c.y - extent.y * 0.5f),
                      ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, color.a)),
                      text.data(), text.data() + text.size());
    }

private:
    ImVec2 px(Vec2 p) const {
        const Vec2 w = v_.toWindow(p);
        return ImVec2(w.x, w.y);
    }
    const CanvasViewport& v_;
    ImDrawList& list_;
    ImFont* font_;
};

// Ties window, input, sound and drawing to one host. attach() stores a pointer to this object in
// the runtime's hooks, so a Player must stay where it is and no frame may run once it is gone; the
// host and window it refers to must outlive it.
class Player {
public:
    Player(const DesktopOptions& options, EngineHost& host, DesktopWindow& window,
           std::ostream& out)
        : options_(options),
          host_(host),
          window_(window),
          out_(out),
          router_(host.runtime()),
          input_(router_) {}

    /// Hooks the window into the frame loop: events and input before update, the
    /// picture at the render point. Hooks set by others keep running after ours.
    void attach() {
        if (options_.overlay.press) input_.setPressFilter(options_.overlay.press);
        // In a window a link really opens; headless runs only record it.
        host_.links().setOpener([](const std::string& address) { openWithSystemOpener(address); });
        FrameHooks& hooks = host_.runtime().hooks();
        // Each init-capture saves the hook set before, and only then does the assignment replace
        // it, so the chain stays whole.
        hooks.pollInput = [this, next = hooks.pollInput] {
            pumpEvents();
            // Runs after the events are pumped, so this frame's key and pointer changes are in the
            // sample the driving input is written from.
            input_.sample();
            Runtime& runtime = host_.runtime();
            if (Input* keys = runtime.service<Input>()) writeDrivingInput(input_.driving(), *keys);
            if (options_.drivingInputSink) options_.drivingInputSink(input_.driving(), runtime);
            audio_.setMasterVolume(runtime.settings().masterVolume());
            audio_.setEngineRpm(options_.engineRpm ? options_.engineRpm(runtime) : 0.0f);
            if (next) next();
        };
        hooks.render = [this, next = hooks.render] {
            if (next) next();
            drawFrame();
        };
        // Wrapped only when a step exists, because the wrapper calls next without a check and an
        // empty std::function would throw.
        if (hooks.physicsStep) {
            hooks.physicsStep = [this, next = hooks.physicsStep](float seconds) {
                const auto start = Clock::now();
                next(seconds);
                // Stopped before the capture, so that cost isn't booked as physics.
                stats_.physics += secondsSince(start);
                if (const Scene* scene = host_.runtime().scenes().activeScene())
                    poses_.capture(*scene, seconds);
            };
        }
    }

    /// The real clock: one frame per display refresh (or the game's target rate).
    int runRealClock() {
        // Each pass swaps in a new start time, so a frame's delta covers the whole previous pass,
        // its sleep in pace() included.
        auto last = Clock::now();
        while (!quit_ && !done()) step(secondsSince(std::exchange(last, Clock::now())));
        return exitCode_;
    }

    /// A script first, then real frames until the screenshot frame if it is still ahead.
    int runScript(const std::filesystem::path& script) {
        ScriptRunner runner(host_.runtime(), host_.store(), out_, options_.frameSeconds,
                            ScriptRunner::FrameClock::Simulated, &host_.scriptExtensions());
        const int result = runner.runFile(script.string());
        if (host_.application().quitRequested()) quit_ = true;
        while (!quit_ && options_.screenshot && !done()) step(options_.frameSeconds);
        // A failed screenshot outranks the script's own result.
        return exitCode_ != 0 ? exitCode_ : result;
    }

    void printStats() const { stats_.print(out_); }

private:
    // Without a positive frame limit the run goes on until quit_ is set.
    bool done() const {
        return options_.frames > 0 &&
               host_.runtime().time().frameCount() >= static_cast<std::uint64_t>(options_.frames);
    }

    void step(double realSeconds) {
        const auto start = Clock::now();
        host_.runtime().step(realSeconds);
        // The game asked to end (its quit dialog): the window closes after this frame.
        if (host_.application().quitRequested()) quit_ = true;
        // Booked before pace(), so sleeping doesn't count as work.
        stats_.frame += secondsSince(start);
        ++stats_.frames;
        pace(start);
    }

    /// Sleeps off the rest of the frame when the game asks for a lower rate than the display's.
    void pace(Clock::time_point frameStart) const {
        const int fps = host_.runtime().settings().targetFrameRate();
        if (fps <= 0 || options_.script) return;
        // At 30 frames per second the budget is 33.3 ms; a frame that took 12 ms sleeps for about
        // 21.3. Scripted runs returned above and never wait.
        const auto budget = std::chrono::duration<double>(1.0 / fps);
        const auto spent = Clock::now() - frameStart;
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }

    CanvasViewport viewport() const {
        return CanvasViewport::fit(window_.size(),
                                   Vec2(kReferenceCanvasWidth, kReferenceCanvasHeight));
    }

    void pumpEvents() {
        SDL_Event e;
        const CanvasViewport v = viewport();
        const Vec2 size = window_.size();
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) quit_ = true;
            // The key releases will go to another window now, so keys held here would stay down.
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                input_.releaseAll();
            // Auto-repeat is skipped, or holding F11 would keep flipping the window.
            if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                const SDL_Keycode k = e.key.keysym.sym;
                if (k == SDLK_F11) window_.toggleFullscreen();
                // Only noted here; drawFrame() takes the picture once the frame is complete.
                if (k == SDLK_F12) screenshotRequested_ = screenshotName();
                if (k == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) quit_ = true;
            }
            input_.handle(e, v, size);
        }
    }

    void drawFrame() {
        const auto start = Clock::now();
        int width = 0, height = 0;
        // The drawable is in real pixels and can be larger than the window size on a high-density
        // display; the scene uses it, the UI mapping uses the window's size.
        window_.drawableSize(width, height);
        if (Scene* scene = host_.runtime().scenes().activeScene()) {
            SceneView view = options_.sceneView ? options_.sceneView(*scene) : SceneView{};
            poses_.setFraction(BodyPoseBlend::fractionOf(host_.runtime().time()));
            // Set after the sceneView callback, so the poses and sprites come from the player and
            // host, whatever it returned.
            view.poses = &poses_;
            view.sprites = &host_.sprites();
            scenes_.draw(*scene, width, height, view);
            window_.beginUi();
            paintUi(*scene, viewport(), *ImGui::GetBackgroundDrawList(), window_.font(),
                    spritePictures());
            // Painted after the UI into the same list, so it lies on top.
            if (options_.overlay.paint) {
                DrawListCanvas canvas(viewport(), *ImGui::GetBackgroundDrawList(), window_.font());
                options_.overlay.paint(canvas);
            }
            window_.endUi();
            // Waits until the UI is done, because painting it can fetch sprite textures of its
            // own.
            scenes_.textures().dropUnused();
        }
        // Frames are read back before present(), as the contents after a swap aren't guaranteed.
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
            // A sprite spanning 0.25 to 0.5 from below becomes 0.5 to 0.75 from the top, so min
            // and max trade places in y.
            const Vec2 uvMin = sprite->uvMin(), uvMax = sprite->uvMax();
            // Sprite rectangles count from the lower left, texture rows from the top.
            return SpritePicture{scenes_.textures().textureFor(sprite->texture),
                                 Vec2(uvMin.x, 1.0f - uvMax.y), Vec2(uvMax.x, 1.0f - uvMin.y)};
        };
    }

    // exitAfter marks the capture asked for on the command line: it ends the run, and a failure
    // sets the exit code. A failure with F12 is only logged and play goes on.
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
    // Declared before input_, which is constructed from it.
    PointerRouter router_;
    DesktopInput input_;
    SceneRenderer scenes_;
    BodyPoseBlend poses_;
    DesktopAudio audio_;
    FrameStats stats_;
    std::optional<std::filesystem::path> screenshotRequested_;
    bool quit_ = false;
    int exitCode_ = 0;
};

}  // namespace

int runDesktop(const DesktopOptions& options, const EngineHost::GameSetup& setup,
               std::ostream& out) {
    if (options.quiet) Log::setEcho(false);
    // Checked before a window opens: without a frame number done() would never be true.
    if (options.screenshot && options.frames <= 0) {
        out << "error: --screenshot needs --frames N (the frame to capture)\n";
        return ScriptRunner::ScriptError;
    }
    std::string error;
    std::optional<DesktopWindow> window = DesktopWindow::open(options.window, error);
    if (!window) {
        out << "haulroad: " << error << "\n";
        return kNoDisplay;
    }
    // The inner scope ends the player first and the host next, both while the window is still
    // open.
    int result = ScriptRunner::ScriptError;
    {
        EngineHost host(options.host);
        if (!host.prepare(setup)) return ScriptRunner::ScriptError;
        if (!host.loadStartScene(options.startScene)) return ScriptRunner::ScriptError;
        Player player(options, host, *window, out);
        player.attach();
        result = options.script ? player.runScript(*options.script) : player.runRealClock();
        if (options.stats) player.printStats();
    }
    return result;
}

}  // namespace engine
