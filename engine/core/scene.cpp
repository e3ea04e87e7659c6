/*
 * Resolves object paths by looking up the first name among parentless objects and leaving the rest
 * to Transform::find. The name index is built by the first lookup; until then syncRoot does
 * nothing, and afterwards it moves one object in or out when Transform::setParent changes its
 * parent. The indexedAsRoot_ flag on the object mirrors its membership, so a sync without a change
 * returns early.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

Scene::~Scene() {
    rootsByName_.clear();  // nothing looks objects up any more
    // Children first, so no object outlives the parent it points to.
    while (!objects_.empty()) objects_.pop_back();
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_) {
        if (!o->transform().parent()) roots.push_back(o.get());
    }
    return roots;
}

GameObject* Scene::findByPath(std::string_view path) const {
    if (!rootIndexBuilt_) buildRootIndex();
    const std::size_t slash = path.find('/');
    // Without a slash, substr(0, npos) is the whole path, so a bare name takes the same lookup.
    const auto roots = rootsByName_.find(path.substr(0, slash));
    if (roots == rootsByName_.end()) return nullptr;
    for (GameObject* root : roots->second) {
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform().find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

void Scene::buildRootIndex() const {
    rootIndexBuilt_ = true;
    for (const auto& o : objects_) {
        if (!o->transform().parent()) indexRoot(*o);
    }
}

void Scene::syncRoot(GameObject& object) {
    if (!rootIndexBuilt_) return;
    const bool root = object.transform().parent() == nullptr;
    if (root == object.indexedAsRoot_) return;
    if (root) {
        indexRoot(object);
    } else {
        unindexRoot(object);
    }
}

void Scene::indexRoot(GameObject& object) const {
    std::vector<GameObject*>& roots = rootsByName_[object.name()];
    // An old object can become a root late, so appending would break creation order: serial 5
    // joining 3 and 9 goes between them.
    const auto later = std::upper_bound(
        roots.begin(), roots.end(), object.creationSerial_,
        [](std::uint64_t serial, const GameObject* o) { return serial < o->creationSerial_; });
    roots.insert(later, &object);
    object.indexedAsRoot_ = true;
}

void Scene::unindexRoot(GameObject& object) const {
    if (!object.indexedAsRoot_) return;
    object.indexedAsRoot_ = false;
    // Looks under the current name, so an indexed object has to be taken out before its name
    // changes.
    const auto roots = rootsByName_.find(object.name());
    if (roots == rootsByName_.end()) return;
    std::erase(roots->second, &object);
    if (roots->second.empty()) rootsByName_.erase(roots);
}

}  // namespace engine
