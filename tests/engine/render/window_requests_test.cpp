/*
 * Checks windowRequestFor, which maps one SDL event to the WindowRequest it stands for. key and
 * window build the events by hand, so the test opens no window, and a table pairs them with the
 * expected request, None included.
 */
#include "engine/render/window_requests.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

// The defaults describe a fresh press without modifiers; the event is zeroed first so that fields
// not set here hold known values.
SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

TEST(WindowRequestsTest, KeysAndWindowEventsAskThePlayerForWhatTheySay) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event released = key(SDLK_ESCAPE);
    // Just the type changes and the Escape sym stays, so the case shows that letting go of the key
    // does not ask for Back again.
    released.type = SDL_KEYUP;
    const std::pair<SDL_Event, WindowRequest> cases[] = {
        {quit, WindowRequest::Quit},
        {key(SDLK_q, KMOD_LCTRL), WindowRequest::Quit},
        {key(SDLK_q), WindowRequest::None},  // a plain Q is the game's key
        {key(SDLK_ESCAPE), WindowRequest::Back},
        {key(SDLK_ESCAPE, KMOD_NONE, true), WindowRequest::None},  // held, not pressed again
        {released, WindowRequest::None},
        {key(SDLK_F11), WindowRequest::ToggleFullscreen},
        {key(SDLK_F12), WindowRequest::Screenshot},
        {key(SDLK_w), WindowRequest::None},
        {key(SDLK_MINUS), WindowRequest::VolumeDown},
        {key(SDLK_EQUALS), WindowRequest::VolumeUp},
        {window(SDL_WINDOWEVENT_FOCUS_LOST), WindowRequest::FocusLost},
        {window(SDL_WINDOWEVENT_FOCUS_GAINED), WindowRequest::None},  // resuming is the player's
        {window(SDL_WINDOWEVENT_RESIZED), WindowRequest::Resized},
    };
    int i = 0;
    for (const auto& [event, request] : cases)
        EXPECT_EQ(windowRequestFor(event), request) << "case " << i++;
}

}  // namespace
}  // namespace engine
