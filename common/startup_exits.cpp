/*
 * Asks for the next scene when the network is unreachable or a timer runs out, in both cases only
 * while the start-up scene is active; loadNextScene itself makes no such check.
 */
#include "common/startup_exits.h"

#include "common/scene_names.h"
#include "engine/core/runtime.h"
#include "engine/platform/reachability.h"

namespace StartupExits {

bool offline(const engine::Runtime& runtime) {
    // Without a Reachability service the result is false, so the device counts as online.
    const auto* reachability = runtime.service<engine::Reachability>();
    return reachability && reachability->current() == engine::NetworkReachability::NotReachable;
}

void loadNextScene(engine::Runtime& runtime) {
    runtime.scenes().loadScene(runtime.scenes().activeBuildIndex() + 1);
}

void leaveWhenOffline(engine::Runtime& runtime) {
    if (offline(runtime) && runtime.scenes().activeBuildIndex() == SceneNames::kStartupIndex)
        loadNextScene(runtime);
}

void failSafeStep(engine::Behaviour& owner, float& elapsed, float limitSeconds) {
    engine::Runtime& runtime = owner.runtime();
    // The comparison is strict: with a limit of 5, an elapsed of exactly 5 still adds a step.
    if (elapsed > limitSeconds &&
        runtime.scenes().activeBuildIndex() == SceneNames::kStartupIndex) {
        owner.stopAllRoutines();
        loadNextScene(runtime);
    } else {
        elapsed += runtime.time().deltaTime();
    }
}

}  // namespace StartupExits
