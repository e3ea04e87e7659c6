/*
 * Maps one SDL event to one request and keeps no state, so the caller can pass it events one by
 * one and act on the answer.
 */
#include "engine/render/window_requests.h"

#include <SDL.h>

namespace engine {

WindowRequest windowRequestFor(const SDL_Event& e) {
    if (e.type == SDL_QUIT) return WindowRequest::Quit;
    if (e.type == SDL_WINDOWEVENT) {
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return WindowRequest::FocusLost;
        if (e.window.event == SDL_WINDOWEVENT_RESIZED) return WindowRequest::Resized;
        return WindowRequest::None;
    }
    // e.key may be read only for key events, so the type is tested first. Dropping repeats keeps a
    // held F11 from flipping the screen back and forth.
    if (e.type != SDL_KEYDOWN || e.key.repeat) return WindowRequest::None;
    switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
            return WindowRequest::Back;
        case SDLK_F11:
            return WindowRequest::ToggleFullscreen;
        case SDLK_F12:
            return WindowRequest::Screenshot;
        case SDLK_MINUS:
            return WindowRequest::VolumeDown;
        case SDLK_EQUALS:
            return WindowRequest::VolumeUp;
        case SDLK_q:
            // Either Ctrl key counts; Q alone asks nothing.
            return (e.key.keysym.mod & KMOD_CTRL) ? WindowRequest::Quit : WindowRequest::None;
        default:
            return WindowRequest::None;
    }
}

}  // namespace engine
