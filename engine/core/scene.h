#pragma once
// A loaded scene: its name, build index and the objects it owns.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/string_hash.h"

namespace engine {

class GameObject;
class Runtime;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    /// Position in the build order, or -1 for a scene outside it.
    int buildIndex() const { return buildIndex_; }

    /// Every object, parents before their children, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> rootObjects() const;
    /// An object by path of names joined by "/" from a root ("Canvas/PausePanel").
    /// Of roots with the same name the first created that has the rest of the path
    /// wins. Costs the path's depth times the children searched, not the scene's size:
    /// the first call lists the roots by name, and the list is kept up to date after.
    GameObject* findByPath(std::string_view path) const;

private:
    friend class Runtime;
    friend class GameObject;
    friend class Transform;

    /// Puts `object` into the root index or takes it out, as its parent says.
    void syncRoot(GameObject& object);
    void indexRoot(GameObject& object) const;
    void unindexRoot(GameObject& object) const;
    void buildRootIndex() const;

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    /// Root objects by name, each list in creation order; built by the first findByPath,
    /// so loading a scene pays nothing for it.
    mutable std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>>
        rootsByName_;
    mutable bool rootIndexBuilt_ = false;
    std::uint64_t createdObjects_ = 0;
};

}  // namespace engine
