/*
 * Adds the flow behaviours to the component registry, so that scene files can name them.
 */
#include "flow/flow_components.h"

#include "engine/core/component_types.h"
#include "flow/guis.h"
#include "flow/object_switch.h"
#include "flow/play_ui.h"

void registerFlowComponents() {
    engine::ComponentTypes::add<GUIs>();
    engine::ComponentTypes::add<PlayUI>();
    engine::ComponentTypes::add<ObjectSwitch>();
}
