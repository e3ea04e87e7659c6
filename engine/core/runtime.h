#pragma once
// The engine's runtime: owns time, scenes, objects, routines and the frame loop.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine_settings.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace engine {

class Behaviour;
class Collider;

/// Points in the frame where platform layers plug in (physics, input, rendering).
struct FrameHooks {
    /// One physics step of `seconds`, then the delivery of its trigger events.
    std::function<void(float seconds)> physicsStep;
    /// Polls input before the update pass.
    std::function<void()> pollInput;
    /// Draws the frame before the GUI pass.
    std::function<void()> render;
    /// Polls outstanding platform work (web requests) once per frame, before update.
    std::function<void()> pollPlatform;
};

class Runtime {
public:
    Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    /// Runs one frame that took `realSeconds` of real time.
    void step(double realSeconds);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    EngineSettings& settings() { return settings_; }
    SceneManager& scenes() { return scenes_; }
    ObjectRegistry& registry() { return registry_; }
    RoutineScheduler& routines() { return routines_; }
    FrameHooks& hooks() { return hooks_; }

    /// onGUI calls per behaviour per frame (at least 1).
    void setGuiPassesPerFrame(int passes) { guiPasses_ = passes < 1 ? 1 : passes; }
    int guiPassesPerFrame() const { return guiPasses_; }

    /// Creates an object in the active scene (or in `scene`), under `parent` if given.
    /// Its behaviours get awake / onEnable / start at the next frame's start.
    GameObject& createObject(std::string name, Transform* parent = nullptr, Scene* scene = nullptr);
    /// Destroys the object and its children at the end of the frame.
    void destroy(GameObject& object);

    /// An active object by name, or by path when `name` holds "/".
    GameObject* find(std::string_view name) const;
    /// The first active object with `tag`.
    GameObject* findWithTag(std::string_view tag) const;
    /// Every active object with `tag`.
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType() const;

    /// Platform services by type: the platform layer provides them, behaviours ask.
    template <class T>
    void provide(T* service) {
        services_[std::type_index(typeid(T))] = service;
    }
    template <class T>
    T* service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    /// Calls onTriggerEnter / onTriggerExit of the object's running behaviours (physics layer).
    void deliverTrigger(GameObject& object, Collider& other, bool enter);

    /// Number of behaviours the frame loop visits each frame (for tests and benchmarks).
    std::size_t behaviourCount() const { return behaviours_.size() - freeBehaviourSlots_; }

private:
    friend class GameObject;
    friend class Behaviour;
    friend class SceneManager;

    // Object lifecycle, called by GameObject / Behaviour.
    void adopt(Component& component);
    void forget(Component& component);
    void activated(Behaviour& b);
    void deactivated(Behaviour& b);
    void enabledChanged(Behaviour& b);
    void destroyNow(GameObject& object);
    /// onDisable / onDestroy of one object's behaviours, and the end of their routines.
    void runDestroyHooks(GameObject& object);

    // Frame phases, in order.
    void awakeAndStartNew();
    void runFixedSteps(double scaledStep);
    template <class Hook>
    void dispatch(Hook hook, const char* hookName);
    void runGuiPasses();
    void finishFrame();

    bool runsHooks(const Behaviour& b) const;
    void callAwakeAndEnable(Behaviour& b);
    void queueStart(Behaviour& b);
    void compactBehaviours();

    Time time_;
    EngineSettings settings_;
    ObjectRegistry registry_;
    RoutineScheduler routines_;
    SceneManager scenes_;
    FrameHooks hooks_;
    int guiPasses_ = 1;
    double fixedAccumulator_ = 0.0;

    // Behaviours with frame hooks, in creation order; nullptr where destroyed.
    std::vector<Behaviour*> behaviours_;
    std::size_t freeBehaviourSlots_ = 0;
    std::vector<ObjectId> pendingAwake_;
    std::vector<ObjectId> pendingStart_;
    std::vector<ObjectId> pendingDestroy_;
    std::unordered_map<std::type_index, void*> services_;
};

template <class T>
T* Runtime::findObjectOfType() const {
    Scene* scene = scenes_.activeScene();
    if (!scene) return nullptr;
    for (const auto& object : scene->objects()) {
        if (!object->activeInHierarchy()) continue;
        if (T* t = object->getComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace engine
