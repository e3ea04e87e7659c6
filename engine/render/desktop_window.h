#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, and Dear ImGui set up
// on it for drawing the UI. Only the desktop player creates one.

#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/render/png_file.h"

struct SDL_Window;
struct ImFont;

namespace engine {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// Wait for the display's refresh on each swap.
    bool vsync = true;
    std::string title = "Haul Road";
};

class DesktopWindow {
public:
    /// Opens the window; nullopt with `error` set when there is no display or no
    /// OpenGL 3.3 (the caller falls back to running headless).
    static std::optional<DesktopWindow> open(const WindowOptions& options, std::string& error);

    DesktopWindow(DesktopWindow&& other) noexcept;
    DesktopWindow& operator=(DesktopWindow&&) = delete;
    DesktopWindow(const DesktopWindow&) = delete;
    ~DesktopWindow();

    /// Window size in screen points (what pointer events are measured in).
    Vec2 size() const;
    /// Framebuffer size in pixels (what the 3D view and screenshots use).
    void drawableSize(int& width, int& height) const;
    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    /// SDL's id of the window, as its events carry it.
    unsigned id() const;

    /// Starts the UI frame; the UI is painted into ImGui's background draw list.
    void beginUi();
    /// Renders the UI over the 3D view.
    void endUi();
    /// The pixels of the frame just drawn, before it is shown.
    RgbaImage readFrame() const;
    void present();
    ImFont* font() const;

private:
    DesktopWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
};

}  // namespace engine
