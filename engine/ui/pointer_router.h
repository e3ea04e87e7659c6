#pragma once
// Routes pointers (mouse, touches) to the Buttons and Sliders of a runtime's active
// scene. The platform layer feeds it canvas points; it keeps no other input state.
//
// Each pointer holds the widget it went down on until it comes up, so one finger can
// hold the gas while another steers. A button clicks only when its pointer comes up
// over it again; a slider follows its pointer's x while held; an on-screen steering
// wheel or joystick is dragged by its pointer until it comes up.

#include <map>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Behaviour;
class Runtime;
class Selectable;

class PointerRouter {
public:
    explicit PointerRouter(Runtime& runtime) : runtime_(runtime) {}

    /// Presses the widget under the point, unless another pointer already holds it.
    void pointerDown(int pointerId, Vec2 canvasPoint);
    void pointerMove(int pointerId, Vec2 canvasPoint);
    void pointerUp(int pointerId, Vec2 canvasPoint);
    /// Lets go of everything without clicking (the window lost focus, the app paused).
    void releaseAll();

    /// The widget a press at the point reaches: among shown, enabled, interactable
    /// Buttons and Sliders whose rectangle holds it, the one drawn last; or nullptr.
    Selectable* hitTest(Vec2 canvasPoint) const;
    /// The widget `pointerId` holds, or nullptr.
    Selectable* held(int pointerId) const;

private:
    /// The pointer's widget while it is still pressed; forgets it otherwise.
    Selectable* take(int pointerId);
    /// The steering wheel or joystick drawn last under the point, if it is drawn above
    /// every button and slider there; or nullptr.
    Behaviour* dragTarget(Vec2 canvasPoint) const;
    /// Passes a pointer event to a dragged wheel or joystick.
    static void drag(Behaviour& target, Vec2 canvasPoint, bool down, bool up);

    Runtime& runtime_;
    std::map<int, Ref<Selectable>> held_;
    std::map<int, Ref<Behaviour>> dragged_;
};

}  // namespace engine
