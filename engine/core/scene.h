#pragma once
// A loaded scene: its name, build index and the objects it owns.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    GameObject* findByPath(std::string_view path) const;

private:
    friend class Runtime;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine
