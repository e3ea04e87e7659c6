/*
 * Adds the UI component types to the ComponentTypes registry in one pass, one call per type. A new
 * UI component that should be registered along with these needs its header included here and its
 * own add call in the function below.
 */
#include "engine/ui/ui_components.h"

#include "engine/core/component_types.h"
#include "engine/ui/animation.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scene_link.h"
#include "engine/ui/slider.h"
#include "engine/ui/steering_wheel.h"
#include "engine/ui/text.h"

namespace engine {

void registerUiComponents() {
    ComponentTypes::add<RectTransform>();
    ComponentTypes::add<Canvas>();
    ComponentTypes::add<Button>();
    ComponentTypes::add<Slider>();
    ComponentTypes::add<Text>();
    ComponentTypes::add<Image>();
    ComponentTypes::add<Animator>();
    ComponentTypes::add<Animation>();
    ComponentTypes::add<SteeringWheel>();
    ComponentTypes::add<Joystick>();
    ComponentTypes::add<SceneLink>();
}

}  // namespace engine
