#include "flow/flow_components.h"

#include "engine/core/component_types.h"
#include "flow/guis.h"
#include "flow/object_switch.h"
#include "flow/plane_finz_rot.h"
#include "flow/play_ui.h"
#include "flow/show_loading_panel.h"
#include "flow/slide_show.h"
#include "flow/spinner_script.h"

void registerFlowComponents() {
    engine::ComponentTypes::add<GUIs>();
    engine::ComponentTypes::add<PlayUI>();
    engine::ComponentTypes::add<ObjectSwitch>();
    engine::ComponentTypes::add<ShowLoadingPanel>();
    engine::ComponentTypes::add<SlideShow>();
    engine::ComponentTypes::add<SpinnerScript>();
    engine::ComponentTypes::add<PlaneFinzRot>();
    engine::ComponentTypes::add<Hardleroot>();
}
