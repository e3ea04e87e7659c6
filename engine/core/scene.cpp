#include "engine/core/scene.h"

#include "engine/core/game_object.h"

namespace engine {

Scene::~Scene() {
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
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& o : objects_) {
        if (o->transform().parent() || o->name() != rootName) continue;
        if (slash == std::string_view::npos) return o.get();
        if (Transform* t = o->transform().find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

}  // namespace engine
