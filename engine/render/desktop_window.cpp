/*
 * Opens and owns the SDL window, its OpenGL context and the Dear ImGui context drawn into it.
 * open() builds them in that order and the destructor takes them down in reverse. A frame runs
 * from beginUi() through the ImGui calls to endUi(), then present(); readFrame() belongs between
 * endUi() and present(), because the back buffer's content is undefined after a swap. ImGui's
 * current context is global, so the code assumes one such window at a time.
 */
#include "engine/render/desktop_window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cstring>
#include <string>
#include <utility>

#include "engine/render/quiet_stderr.h"

namespace engine {

// Each failing step undoes the ones before it by hand and returns nothing, with the reason in
// `error`; on success `error` is left alone.
std::optional<DesktopWindow> DesktopWindow::open(const WindowOptions& options, std::string& error) {
    int initialised = -1;
    withStderrSilenced([&initialised] {
        initialised = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    });
    if (initialised != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return std::nullopt;
    }
    // Without a real display SDL falls back to drivers nobody can see; a person asked
    // for a window, so that counts as no display unless SDL_VIDEODRIVER chose it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") &&
        !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "no display (SDL found only the '" + driver + "' video driver)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        return std::nullopt;
    }
    // These have to be set before the window is created, since SDL chooses the pixel format along
    // with it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With high DPI allowed the drawable can have more pixels than the window has points, which is
    // why size() and drawableSize() are separate.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, flags);
    if (!window) {
        // SDL's message is read before the cleanup, which could replace it.
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        return std::nullopt;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        return std::nullopt;
    }
    // The swap interval and ImGui's OpenGL backend both act on the current context, so this comes
    // first.
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the player
    // Keeps ImGui's SDL backend from changing the mouse cursor.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    // The built-in font rasterised large, so scaled-up labels stay crisp.
    ImFontConfig font;
    font.SizePixels = 26.0f;
    font.OversampleH = 2;
    io.Fonts->AddFontDefault(&font);
    ImGui_ImplSDL2_InitForOpenGL(window, context);
    ImGui_ImplOpenGL3_Init("#version 330 core");

    // The handles are passed over only once everything has succeeded, so the destructor never
    // meets a half-built window.
    DesktopWindow w;
    w.window_ = window;
    w.context_ = context;
    w.fullscreen_ = options.fullscreen;
    return w;
}

// Emptying `other` matters: open() moves its local window into the result, and the local's
// destructor would otherwise destroy what was just handed out.
DesktopWindow::DesktopWindow(DesktopWindow&& other) noexcept
    : window_(std::exchange(other.window_, nullptr)),
      context_(std::exchange(other.context_, nullptr)),
      fullscreen_(other.fullscreen_) {}

// A moved-from window has nothing to release. The ImGui backends go first because deleting their
// OpenGL objects needs the context alive.
DesktopWindow::~DesktopWindow() {
    if (!window_) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

Vec2 DesktopWindow::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

// In pixels, unlike size(): a 1280 by 720 window on a display scaled by two gives 2560 by 1440.
void DesktopWindow::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

unsigned DesktopWindow::id() const {
    return SDL_GetWindowID(window_);
}

void DesktopWindow::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// Both backends must start their frame before ImGui does, as they supply its display size, time
// and input. Each call needs a matching endUi().
void DesktopWindow::beginUi() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void DesktopWindow::endUi() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// Expects the window's own framebuffer to be bound for reading, since GL_BACK names its back
// buffer.
RgbaImage DesktopWindow::readFrame() const {
    RgbaImage image;
    drawableSize(image.width, image.height);
    // The cast comes first so that the product is computed in size_t rather than int.
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL's rows start at the bottom; PNG's at the top.
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    // Stops halfway, or rows would be swapped back. With height 5, rows 0 and 4 and rows 1 and 3
    // trade places and row 2 stays.
    for (int y = 0; y < image.height / 2; ++y) {
        std::uint8_t* a = image.pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b =
            image.pixels.data() + static_cast<std::size_t>(image.height - 1 - y) * row;
        std::swap_ranges(a, a + row, b);
    }
    // Makes the picture opaque: alpha left behind by blending could otherwise show as transparency
    // in the saved image.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

// With vsync on, this can wait for the display and so pace the frame loop.
void DesktopWindow::present() {
    SDL_GL_SwapWindow(window_);
}

// The first font is the 26-pixel one added in open(). ImGui owns it, so the pointer is good only
// while the window lives.
ImFont* DesktopWindow::font() const {
    return ImGui::GetIO().Fonts->Fonts.empty() ? nullptr : ImGui::GetIO().Fonts->Fonts[0];
}

}  // namespace engine
