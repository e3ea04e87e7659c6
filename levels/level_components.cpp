/*
 * Ties the level code to the engine: component registration, loading of the level library, and two
 * ways to start an Autopilot, a polling hook and a script command. Both look for an existing
 * Autopilot before creating one, and both leave its truck and level at their defaults.
 */
#include "levels/level_components.h"

#include "common/tags.h"
#include "engine/core/component_types.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/headless/script_extensions.h"
#include "levels/autopilot.h"
#include "levels/level_library.h"
#include "levels/level_road.h"
#include "levels/stunt_viewpoints.h"

namespace levels {

void registerLevelComponents() {
    engine::ComponentTypes::add<LevelRoad>();
    engine::ComponentTypes::add<Autopilot>();
    engine::ComponentTypes::add<StuntViewpoints>();
}

void setUpLevels(engine::Runtime& runtime, const std::filesystem::path& contentDir,
                 LevelLibrary& library) {
    registerLevelComponents();
    library.load(contentDir / "levels");
    library.provideTo(runtime);
}

void keepAutopilotOn(engine::Runtime& runtime) {
    engine::FrameHooks& hooks = runtime.hooks();
    // The earlier hook is captured before the new one replaces it and still runs first, so hooks
    // chain instead of being lost.
    hooks.pollPlatform = [&runtime, next = hooks.pollPlatform] {
        if (next) next();
        // Once the player is driving (the follow camera is on), the autopilot takes over.
        const engine::GameObject* camera = runtime.find(ObjectNames::kFollowCamera);
        // Without an active follow camera nothing is created; the next poll looks again.
        if (!camera || !camera->activeInHierarchy()) return;
        if (runtime.findObjectOfType<Autopilot>()) return;
        runtime.createObject("Autopilot").addComponent<Autopilot>();
    };
}

void addAutopilotScriptCommand(engine::ScriptExtensions& extensions) {
    extensions.addCommand("autopilot", "autopilot on|off", [](engine::ScriptCall& call) {
        const auto& words = call.words();
        // words() includes the command's own name, and the size is tested before words[1] is read.
        if (words.size() != 2 || (words[1].text != "on" && words[1].text != "off"))
            call.fail("usage: autopilot on|off");
        engine::Runtime& runtime = call.runtime();
        Autopilot* pilot = runtime.findObjectOfType<Autopilot>();
        if (words[1].text == "off") {
            // Switching off keeps the object; its onDisable hands the truck back.
            if (pilot) pilot->setEnabled(false);
            return;
        }
        if (!pilot) pilot = runtime.createObject("Autopilot").addComponent<Autopilot>();
        pilot->setEnabled(true);
    });
}

}  // namespace levels
