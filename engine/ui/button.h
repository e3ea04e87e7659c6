#pragma once
// A push button: pressed by a pointer, clicked when the pointer comes up over it.

#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_call.h"

namespace engine {

class Button final : public Selectable {
    HR_COMPONENT(Button)

    /// Called in order on each click. A call that fails is logged and skipped; the
    /// others still run. Rows without a method are unfilled and do nothing.
    std::vector<UiCall> onClick;

    /// Releases a press; clicks when `inside` and the button is still interactable.
    void pointerUp(bool inside = true) override;
    /// A whole tap: down, then up over the button.
    void click();

    void describe(Visitor& v) override;

private:
    void invokeOnClick();
};

}  // namespace engine
