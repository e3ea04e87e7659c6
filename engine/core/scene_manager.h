#pragma once
// Which scene is active, the build order, and scene loads. A load asked for
// during a frame happens at the end of that frame: the old scene's objects are
// destroyed, the new scene's created. A scene that fails to load leaves the
// active scene as it was.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Runtime;
class Scene;

class SceneManager {
public:
    /// Fills `scene` with the objects of the named scene; returns false (having logged
    /// the reason once) when it cannot.
    using Loader = std::function<bool(Runtime&, Scene&)>;

    explicit SceneManager(Runtime& runtime) : runtime_(runtime) {}

    void setBuildOrder(std::vector<std::string> sceneNames) { buildOrder_ = std::move(sceneNames); }
    const std::vector<std::string>& buildOrder() const { return buildOrder_; }
    /// Index of `name` in the build order, or -1.
    int buildIndexOf(std::string_view name) const;
    void setLoader(Loader loader) { loader_ = std::move(loader); }

    /// Asks for a load at the end of the frame; a later request in the same frame wins.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    /// Loads at once (between frames: start-up, the runner's `scene` command).
    bool loadSceneNow(std::string_view name);
    bool loadSceneNow(int buildIndex);
    bool hasPendingLoad() const { return pending_.has_value(); }

    Scene* activeScene() const { return active_.get(); }
    /// The active scene's build index, or -1 without a scene.
    int activeBuildIndex() const;

private:
    friend class Runtime;
    /// Runs a pending load; called by the frame loop at the end of the frame.
    void applyPendingLoad();
    bool load(const std::string& name, int buildIndex);
    /// Destroys the active scene's objects (with onDisable / onDestroy).
    void unloadActive();

    Runtime& runtime_;
    std::vector<std::string> buildOrder_;
    Loader loader_;
    std::unique_ptr<Scene> active_;
    std::optional<std::variant<std::string, int>> pending_;
};

}  // namespace engine
