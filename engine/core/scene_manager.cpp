/*
 * Turns load requests into the active scene. loadScene just records a name or index, and
 * applyPendingLoad later passes it to the matching loadSceneNow, which drops any recorded request
 * and calls load. There the new scene is filled before the old one is torn down, so both exist for
 * a while.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {

int SceneManager::buildIndexOf(std::string_view name) const {
    const auto it = std::find(buildOrder_.begin(), buildOrder_.end(), name);
    return it == buildOrder_.end() ? -1 : static_cast<int>(it - buildOrder_.begin());
}

void SceneManager::loadScene(std::string_view name) {
    pending_ = std::string(name);
}

void SceneManager::loadScene(int buildIndex) {
    pending_ = buildIndex;
}

bool SceneManager::loadSceneNow(std::string_view name) {
    pending_.reset();
    // A name outside the build order still reaches the loader, with index -1; an index out of
    // range is refused below.
    return load(std::string(name), buildIndexOf(name));
}

bool SceneManager::loadSceneNow(int buildIndex) {
    pending_.reset();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildOrder_.size())) {
        Log::error("scene index " + std::to_string(buildIndex) + " is not in the build order (" +
                   std::to_string(buildOrder_.size()) + " scenes)");
        return false;
    }
    return load(buildOrder_[static_cast<std::size_t>(buildIndex)], buildIndex);
}

int SceneManager::activeBuildIndex() const {
    return active_ ? active_->buildIndex() : -1;
}

void SceneManager::applyPendingLoad() {
    if (!pending_) return;
    // Moved to a local because loadSceneNow resets pending_, which would destroy the string its
    // argument views.
    auto request = std::move(*pending_);
    pending_.reset();
    if (auto* name = std::get_if<std::string>(&request))
        loadSceneNow(*name);
    else
        loadSceneNow(std::get<int>(request));
}

bool SceneManager::load(const std::string& name, int buildIndex) {
    if (!loader_) {
        Log::error("scene '" + name + "' not loaded: no scene loader is set");
        return false;
    }
    auto scene = std::make_unique<Scene>(name, buildIndex);
    // activeScene() still returns the old scene while the loader runs, so new objects must go into
    // the scene passed in.
    if (!loader_(runtime_, *scene)) return false;  // the loader has logged why
    unloadActive();
    active_ = std::move(scene);
    return true;
}

void SceneManager::unloadActive() {
    if (!active_) return;
    // The hooks run while all the scene's objects are still alive; a loadScene call made from one
    // stays pending for the next applyPendingLoad.
    for (const auto& object : active_->objects()) runtime_.runDestroyHooks(*object);
    active_.reset();
}

}  // namespace engine
