#pragma once
// Desktop input: SDL events turned into what the engine understands. The mouse is
// pointer 0 and each touch finger a further pointer, all routed to the UI widgets;
// keyboard and game controllers give the driving axes and buttons.
//
// Keyboard: W / Up and S / Down make "Vertical", A / Left and D / Right make
// "Horizontal"; every other key the Input service names (Space, the shifts and
// controls, A to Z) goes through as itself, so the truck's settings decide what a
// key does. Controllers (SDL's mapping database, plus SDL_GAMECONTROLLERCONFIG):
// right trigger gas, left trigger brake, left stick steering, and buttons for the
// driving actions below, which the game maps onto its own keys.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/platform/input.h"
#include "engine/render/canvas_viewport.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class PointerRouter;

/// What the drivers' devices say this frame.
struct DrivingInput {
    /// -1 (brake / reverse) .. 1 (gas).
    float vertical = 0.0f;
    /// -1 (left) .. 1 (right).
    float horizontal = 0.0f;
    /// Keyboard keys held, by the Input service's key codes.
    std::array<bool, static_cast<std::size_t>(KeyCode::Count)> keys{};
    // Controller buttons held.
    bool handbrake = false;  ///< B or X
    bool boost = false;      ///< A
    bool gearUp = false;     ///< right shoulder
    bool gearDown = false;   ///< left shoulder
    bool recover = false;    ///< Y: back on the road
    /// Stand-in for the device's accelerometer where there is none: the steering
    /// tilts the "phone" sideways, in units of g, lying flat facing up otherwise.
    Vec3 tilt{0.0f, -1.0f, 0.0f};

    /// The named axis ("Vertical", "Horizontal"), 0 for any other name.
    float axis(std::string_view name) const;
};

/// Writes the axes "Vertical" and "Horizontal" and the held keys into `input`, for
/// the frame loop's input poll to take; controller buttons are left to the game.
void writeDrivingInput(const DrivingInput& driving, Input& input);
/// Writes only what changed from `before` to `now`, so values someone else holds (a
/// script's axis, a key it pressed) stay until a device really moves.
void writeDrivingChanges(const DrivingInput& now, const DrivingInput& before, Input& input);

class DesktopInput {
public:
    explicit DesktopInput(PointerRouter& router);
    ~DesktopInput();
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    /// Handles one event; `viewport` maps window points to canvas units. Returns false
    /// when the event is not input (the window's own events).
    bool handle(const SDL_Event& event, const CanvasViewport& viewport, Vec2 windowSize);
    /// Reads keyboard and controllers into the driving input for this frame.
    void sample();
    const DrivingInput& driving() const { return driving_; }
    /// What the devices said at the sample before this one.
    const DrivingInput& previousDriving() const { return previous_; }
    /// Asked first on every press; when it answers true the game's UI never sees it.
    void setPressFilter(std::function<bool(Vec2 canvasPoint)> filter) {
        pressFilter_ = std::move(filter);
    }
    /// The keys of the driving actions ("gas", "brake", "left", "right") by SDL key
    /// name; an unknown name is logged and that action keeps its key. The arrow keys
    /// drive whatever the bindings say.
    void setBindings(const std::map<std::string, std::string>& bindings);
    /// Lets go of every pointer (focus lost).
    void releaseAll();

private:
    int pointerForFinger(long long fingerId);

    PointerRouter& router_;
    DrivingInput driving_;
    DrivingInput previous_;
    std::function<bool(Vec2)> pressFilter_;
    std::map<long long, int> fingers_;
    std::map<int, _SDL_GameController*> controllers_;
    // Scancodes of gas, brake, left and right.
    int gasKey_, brakeKey_, leftKey_, rightKey_;
};

}  // namespace engine
