#include "engine/ui/button.h"

#include "engine/core/log.h"

namespace engine {

void Button::pointerUp(bool inside) {
    // The release listeners hear the release before the click, as a finger lifting
    // off a pedal would.
    if (!release()) return;
    if (inside && interactable()) invokeOnClick();
}

void Button::click() {
    pointerDown();
    pointerUp(true);
}

void Button::invokeOnClick() {
    // A call may edit this list (or rebind the button), so work through a copy.
    const std::vector<UiCall> calls = onClick;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].method.empty()) continue;
        std::string error;
        if (!invokeUiCall(calls[i], error)) {
            Log::error("Button on '" + gameObject().path() + "': onClick[" + std::to_string(i) +
                       "] " + calls[i].method + ": " + error);
        }
    }
}

void Button::describe(Visitor& v) {
    Selectable::describe(v);
    v.field("onClick", onClick);
    v.operation("click", [this] { click(); });
    v.operation("pointerDown", [this] { pointerDown(); });
    v.operation("pointerUp", [this] { pointerUp(true); });
}

}  // namespace engine
