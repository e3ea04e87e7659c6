/*
 * Turns SDL events and polled device state into pointer calls for the UI and a driving snapshot
 * for the game. Events go one by one through handle(), which forwards presses, moves and releases
 * to the router in canvas units and opens or closes controllers. sample() then reads the held keys
 * and the controllers still open into driving_ and keeps the snapshot before it in previous_. The
 * two write functions carry such snapshots into the Input service, in full or as differences. SDL
 * refreshes its keyboard and controller state while it processes events, so sample() belongs after
 * the frame's events.
 */
#include "engine/render/desktop_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/ui/pointer_router.h"

namespace engine {

namespace {

// Finger ids start one above this, so a mouse and a touch never share a pointer.
constexpr int kMousePointer = 0;
/// Stick and trigger travel below this reads as rest, so worn sticks do not creep.
constexpr float kDeadZone = 0.15f;

float axisValue(SDL_GameController* c, SDL_GameControllerAxis axis) {
    const float v = static_cast<float>(SDL_GameControllerGetAxis(c, axis)) / 32767.0f;
    const float m = std::abs(v);
    if (m < kDeadZone) return 0.0f;
    // Rescales what is left after the dead zone so output grows from 0 instead of jumping to 0.15:
    // a travel of 0.575 gives (0.575 - 0.15) / 0.85 = 0.5. The cap is for the negative end, where
    // -32768 / 32767 is slightly beyond -1; copysign puts the direction back.
    return std::copysign(std::min((m - kDeadZone) / (1.0f - kDeadZone), 1.0f), v);
}

/// The keyboard keys the Input service has codes for.
constexpr std::pair<KeyCode, SDL_Scancode> kKeys[] = {
    {KeyCode::Space, SDL_SCANCODE_SPACE},
    {KeyCode::LeftShift, SDL_SCANCODE_LSHIFT},
    {KeyCode::LeftControl, SDL_SCANCODE_LCTRL},
    {KeyCode::A, SDL_SCANCODE_A},
    {KeyCode::B, SDL_SCANCODE_B},
    {KeyCode::C, SDL_SCANCODE_C},
    {KeyCode::D, SDL_SCANCODE_D},
    {KeyCode::E, SDL_SCANCODE_E},
    {KeyCode::F, SDL_SCANCODE_F},
    {KeyCode::G, SDL_SCANCODE_G},
    {KeyCode::H, SDL_SCANCODE_H},
    {KeyCode::I, SDL_SCANCODE_I},
    {KeyCode::J, SDL_SCANCODE_J},
    {KeyCode::K, SDL_SCANCODE_K},
    {KeyCode::L, SDL_SCANCODE_L},
    {KeyCode::M, SDL_SCANCODE_M},
    {KeyCode::N, SDL_SCANCODE_N},
    {KeyCode::O, SDL_SCANCODE_O},
    {KeyCode::P, SDL_SCANCODE_P},
    {KeyCode::Q, SDL_SCANCODE_Q},
    {KeyCode::R, SDL_SCANCODE_R},
    {KeyCode::S, SDL_SCANCODE_S},
    {KeyCode::T, SDL_SCANCODE_T},
    {KeyCode::U, SDL_SCANCODE_U},
    {KeyCode::V, SDL_SCANCODE_V},
    {KeyCode::W, SDL_SCANCODE_W},
    {KeyCode::X, SDL_SCANCODE_X},
    {KeyCode::Y, SDL_SCANCODE_Y},
    {KeyCode::Z, SDL_SCANCODE_Z},
};

}  // namespace

// Overwrites both axes, the acceleration and the keys even when they are at rest, so a value set
// by someone else does not survive this call.
void writeDrivingInput(const DrivingInput& driving, Input& input) {
    input.setAxis("Vertical", driving.vertical);
    input.setAxis("Horizontal", driving.horizontal);
    // The stand-in tilt reaches the game as the device's sideways acceleration.
    input.setAcceleration(Vec3(driving.tilt.x, 0.0f, driving.tilt.y));
    // Counting starts at 1, so the key code with value 0 is never written.
    for (std::size_t k = 1; k < driving.keys.size(); ++k)
        input.setKey(static_cast<KeyCode>(k), driving.keys[k]);
}

// Exact float comparison is enough here: released keys and sticks inside the dead zone give
// exactly 0, so resting devices compare equal from frame to frame. Tilt is derived from the
// steering in sample(), so a steering change normally writes both.
void writeDrivingChanges(const DrivingInput& now, const DrivingInput& before, Input& input) {
    if (now.vertical != before.vertical) input.setAxis("Vertical", now.vertical);
    if (now.horizontal != before.horizontal) input.setAxis("Horizontal", now.horizontal);
    if (now.tilt != before.tilt) input.setAcceleration(Vec3(now.tilt.x, 0.0f, now.tilt.y));
    for (std::size_t k = 1; k < now.keys.size(); ++k)
        if (now.keys[k] != before.keys[k]) input.setKey(static_cast<KeyCode>(k), now.keys[k]);
}

float DrivingInput::axis(std::string_view name) const {
    if (name == "Vertical") return vertical;
    if (name == "Horizontal") return horizontal;
    return 0.0f;
}

// These defaults let sample() work before setBindings() has been called.
DesktopInput::DesktopInput(PointerRouter& router)
    : router_(router),
      gasKey_(SDL_SCANCODE_W),
      brakeKey_(SDL_SCANCODE_S),
      leftKey_(SDL_SCANCODE_A),
      rightKey_(SDL_SCANCODE_D) {}

// The table pairs each action name with the member it sets, so one loop serves all four. An action
// absent from `bindings` keeps its present key, and names outside the table are ignored. Nothing
// stops two actions from sharing a key: gas and brake on the same one cancel to 0 in sample().
void DesktopInput::setBindings(const std::map<std::string, std::string>& bindings) {
    const std::pair<const char*, int*> actions[] = {
        {"gas", &gasKey_}, {"brake", &brakeKey_}, {"left", &leftKey_}, {"right", &rightKey_}};
    for (const auto& [action, key] : actions) {
        auto it = bindings.find(action);
        if (it == bindings.end()) continue;
        const SDL_Scancode code = SDL_GetScancodeFromName(it->second.c_str());
        if (code == SDL_SCANCODE_UNKNOWN) {
            Log::warning("settings: key binding " + std::string(action) + ": no key is named '" +
                         it->second + "'");
            continue;
        }
        *key = code;
    }
}

// Closes the controllers still plugged in; removed ones have already left the map. This has to run
// while SDL's controller subsystem is still up.
DesktopInput::~DesktopInput() {
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

int DesktopInput::pointerForFinger(long long fingerId) {
    auto it = fingers_.find(fingerId);
    if (it != fingers_.end()) return it->second;
    // The lowest free id after the mouse's, so pointer ids stay small.
    auto taken = [this](int id) {
        return std::any_of(fingers_.begin(), fingers_.end(),
                           [id](const auto& f) { return f.second == id; });
    };
    // With fingers on ids 1 and 2, lifting the first frees 1, and the next finger to land gets 1
    // again rather than 3.
    int id = kMousePointer + 1;
    while (taken(id)) ++id;
    // The entry lasts until the finger lifts or releaseAll() clears the map, so one touch keeps
    // one id throughout.
    fingers_[fingerId] = id;
    return id;
}

bool DesktopInput::handle(const SDL_Event& e, const CanvasViewport& viewport, Vec2 windowSize) {
    auto canvas = [&](float x, float y) { return viewport.toCanvas(Vec2(x, y)); };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as mouse events; the finger events already carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return true;
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                const Vec2 at = canvas(e.button.x, e.button.y);
                // The filter is asked about the press alone; moves and the release are forwarded
                // whatever it answered.
                if (!pressFilter_ || !pressFilter_(at)) router_.pointerDown(kMousePointer, at);
            } else
                router_.pointerUp(kMousePointer, canvas(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            // Moves count only while the left button is held, so plain hovering is not reported to
            // the router.
            if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                router_.pointerMove(kMousePointer, canvas(e.motion.x, e.motion.y));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions come as fractions of the window.
            const Vec2 at = canvas(e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y);
            const int id = pointerForFinger(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN && (!pressFilter_ || !pressFilter_(at)))
                router_.pointerDown(id, at);
            if (e.type == SDL_FINGERMOTION) router_.pointerMove(id, at);
            if (e.type == SDL_FINGERUP) {
                router_.pointerUp(id, at);
                // Erased only after the release went out under this id; from here the id is free
                // for another finger.
                fingers_.erase(e.tfinger.fingerId);
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                // The added event carries a device index, while the removed event carries an
                // instance id. Keying by instance id is what lets the removal below find its
                // controller.
                controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = controllers_.find(e.cdevice.which);
            // A controller that could not be opened has no entry, so its removal changes nothing.
            if (it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Key events are claimed without further work because sample() polls which keys are
            // held.
            return true;
        default:
            return false;
    }
}

// Builds a fresh snapshot each time, so anything let go since the last call falls back to rest by
// itself.
void DesktopInput::sample() {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    auto key = [keys](int bound, SDL_Scancode arrow) {
        return (keys[bound] || keys[arrow]) ? 1.0f : 0.0f;
    };
    DrivingInput d;
    // Opposite keys cancel: gas and brake held together give 1 - 1 = 0. The bound key and its
    // arrow count once even when both are down.
    d.vertical = key(gasKey_, SDL_SCANCODE_UP) - key(brakeKey_, SDL_SCANCODE_DOWN);
    d.horizontal = key(rightKey_, SDL_SCANCODE_RIGHT) - key(leftKey_, SDL_SCANCODE_LEFT);
    for (const auto& [code, scancode] : kKeys)
        d.keys[static_cast<std::size_t>(code)] = keys[scancode] != 0;
    for (auto& [id, c] : controllers_) {
        // The triggers are subtracted, so gas 0.8 with brake 0.3 counts as 0.5. Buttons are
        // combined with "or", so it is enough that one of several controllers holds them.
        const float gas = axisValue(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        const float brake = axisValue(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        const float steer = axisValue(c, SDL_CONTROLLER_AXIS_LEFTX);
        // Whichever device is pushed further wins, so a resting pad never cancels a key.
        if (std::abs(gas - brake) > std::abs(d.vertical)) d.vertical = gas - brake;
        if (std::abs(steer) > std::abs(d.horizontal)) d.horizontal = steer;
        d.boost = d.boost || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_A);
        d.handbrake = d.handbrake || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_B) ||
                      SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_X);
        d.gearUp = d.gearUp || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
        d.gearDown =
            d.gearDown || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
        d.recover = d.recover || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_Y);
    }
    d.vertical = clampf(d.vertical, -1.0f, 1.0f);
    d.horizontal = clampf(d.horizontal, -1.0f, 1.0f);
    // Tilting the phone by the steering amount: up to about 35 degrees either way.
    const float angle = d.horizontal * 35.0f * kDegToRad;
    // A vector of length 1: at rest (0, -1, 0), at full right steering about (0.57, -0.82, 0). The
    // write functions move its y into the acceleration's z.
    d.tilt = Vec3(std::sin(angle), -std::cos(angle), 0.0f);
    // Call once per frame: a second call would make the frame's own values the previous ones, and
    // writeDrivingChanges() would miss what changed.
    previous_ = std::exchange(driving_, d);
}

// Forgetting the fingers as well makes their ids start from 1 again. The driving snapshot is left
// as it is.
void DesktopInput::releaseAll() {
    router_.releaseAll();
    fingers_.clear();
}

}  // namespace engine
