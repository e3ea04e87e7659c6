/*
 * Drives the frame and the life of objects and behaviours. step() wakes and starts new behaviours,
 * runs the fixed steps, polls, updates, resumes routines, renders, runs the GUI passes and last of
 * all destroys objects and applies a pending scene load. A behaviour enters through adopt(), which
 * queues it for awake; callAwakeAndEnable() queues it for start, and only after that do the
 * per-frame hooks reach it. The queues hold ids rather than pointers, so an object destroyed while
 * waiting resolves to null and is skipped. Behaviour hooks run through guarded(), so one that
 * throws is logged and the others still run.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <exception>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Fixed steps are counted with this much slack, so frames of exactly one fixed
// step run exactly one step despite rounding in the accumulator.
constexpr double kFixedStepTolerance = 1e-9;

void logHookFailure(const Behaviour& b, const char* hook, std::string_view what) {
    Log::error(std::string(b.typeName()) + "." + hook + " on '" + b.gameObject().path() +
               "' failed: " + std::string(what));
}

/// Runs one hook; an exception ends that call only.
template <class F>
void guarded(Behaviour& b, const char* hook, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        logHookFailure(b, hook, e.what());
    } catch (...) {
        logHookFailure(b, hook, "unknown exception");
    }
}

}  // namespace

Runtime::Runtime() : routines_(time_), scenes_(*this) {}

Runtime::~Runtime() {
    // Scene objects reach back into the lists below while they are destroyed.
    scenes_.active_.reset();
}

// ---- the frame --------------------------------------------------------------------------

void Runtime::step(double realSeconds) {
    const double scaledStep = time_.beginFrame(realSeconds);
    awakeAndStartNew();
    runFixedSteps(scaledStep);
    if (hooks_.pollPlatform) hooks_.pollPlatform();
    if (hooks_.pollInput) hooks_.pollInput();
    dispatch([](Behaviour& b) { b.update(); }, "update");
    // Sits between update and lateUpdate, so lateUpdate sees what the routines changed this frame.
    routines_.resumeReady();
    dispatch([](Behaviour& b) { b.lateUpdate(); }, "lateUpdate");
    if (hooks_.render) hooks_.render();
    runGuiPasses();
    finishFrame();
}

void Runtime::awakeAndStartNew() {
    // Awake may create further objects; they are woken in the same frame.
    while (!pendingAwake_.empty()) {
        std::vector<ObjectId> batch;
        batch.swap(pendingAwake_);
        for (const ObjectId& id : batch) {
            auto* b = static_cast<Behaviour*>(id.resolve());
            if (!b || !b->newborn_) continue;
            b->newborn_ = false;
            // On an inactive object the behaviour is no longer newborn but stays unawoken;
            // activated() wakes it later.
            if (b->gameObject().activeInHierarchy()) callAwakeAndEnable(*b);
        }
    }
    std::vector<ObjectId> starting;
    // Swapped out once, unlike the awake queue: a start queued by another start() waits for the
    // next frame.
    starting.swap(pendingStart_);
    for (const ObjectId& id : starting) {
        auto* b = static_cast<Behaviour*>(id.resolve());
        if (!b) continue;
        // Cleared before the checks, so a behaviour disabled in the meantime can be queued again
        // when it is re-enabled.
        b->queuedForStart_ = false;
        if (b->started_ || !b->enabled_ || !b->gameObject().activeInHierarchy()) continue;
        b->started_ = true;
        guarded(*b, "start", [b] { b->start(); });
    }
}

void Runtime::runFixedSteps(double scaledStep) {
    fixedAccumulator_ += scaledStep;
    const double step = time_.fixedDeltaTime();
    // With a 0.02 s step, a 0.05 s frame runs two steps and carries 0.01 s over to the next frame.
    while (fixedAccumulator_ + kFixedStepTolerance >= step) {
        fixedAccumulator_ -= step;
        time_.beginFixedStep();
        dispatch([](Behaviour& b) { b.fixedUpdate(); }, "fixedUpdate");
        if (hooks_.physicsStep) hooks_.physicsStep(time_.fixedDeltaTime());
        time_.endFixedStep();
    }
    // The tolerance can let a step run slightly early and leave a tiny negative remainder.
    if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
}

template <class Hook>
void Runtime::dispatch(Hook hook, const char* hookName) {
    // Behaviours added during the pass wait for their start in the next frame.
    const std::size_t n = behaviours_.size();
    // Indexing survives growth of behaviours_ during a hook, and forget() nulls entries instead of
    // erasing them, so positions stay put.
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || !runsHooks(*b)) continue;
        guarded(*b, hookName, [&hook, b] { hook(*b); });
    }
}

void Runtime::runGuiPasses() {
    for (int pass = 0; pass < guiPasses_; ++pass) {
        dispatch([](Behaviour& b) { b.onGUI(); }, "onGUI");
    }
}

void Runtime::finishFrame() {
    std::vector<ObjectId> doomed;
    // Destroys requested by hooks during this loop land in the emptied queue and wait for the next
    // frame. An id whose object already went with its parent resolves to null.
    doomed.swap(pendingDestroy_);
    for (const ObjectId& id : doomed) {
        if (auto* object = static_cast<GameObject*>(id.resolve())) destroyNow(*object);
    }
    scenes_.applyPendingLoad();
    compactBehaviours();
}

bool Runtime::runsHooks(const Behaviour& b) const {
    return b.enabled_ && b.started_ && b.gameObject().activeInHierarchy();
}

void Runtime::deliverTrigger(GameObject& object, Collider& other, bool enter) {
    // Walks the object's components, not behaviours_, because behaviours without frameHooks_
    // aren't in that list.
    for (const auto& c : object.components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || !runsHooks(*b)) continue;
        if (enter)
            guarded(*b, "onTriggerEnter", [b, &other] { b->onTriggerEnter(other); });
        else
            guarded(*b, "onTriggerExit", [b, &other] { b->onTriggerExit(other); });
    }
}

// ---- objects ----------------------------------------------------------------------------

GameObject& Runtime::createObject(std::string name, Transform* parent, Scene* scene) {
    // An explicit scene wins, then the parent's, then the active one.
    if (!scene) scene = parent ? &parent->gameObject().scene() : scenes_.activeScene();
    if (!scene) {
        // Tests and tools build objects without loading a scene file.
        scenes_.active_ = std::make_unique<Scene>("", -1);
        scene = scenes_.active_.get();
    }
    // Held by unique_ptr, so references to objects stay valid when the vector grows.
    scene->objects_.push_back(std::make_unique<GameObject>(*this, *scene, std::move(name)));
    GameObject& object = *scene->objects_.back();
    object.creationSerial_ = scene->createdObjects_++;
    if (parent) {
        object.transform().setParent(parent, false);
    } else {
        scene->syncRoot(object);
    }
    return object;
}

// Only marks and queues: until finishFrame() the object still exists, can be found and receives
// hooks.
void Runtime::destroy(GameObject& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    pendingDestroy_.push_back(object.id());
}

GameObject* Runtime::find(std::string_view name) const {
    Scene* scene = scenes_.activeScene();
    if (!scene) return nullptr;
    // A slash selects lookup by path; a plain name gives the first active match in the scene's
    // order.
    if (name.find('/') != std::string_view::npos) {
        GameObject* o = scene->findByPath(name);
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    for (const auto& o : scene->objects()) {
        if (o->activeInHierarchy() && o->name() == name) return o.get();
    }
    return nullptr;
}

GameObject* Runtime::findWithTag(std::string_view tag) const {
    Scene* scene = scenes_.activeScene();
    if (!scene) return nullptr;
    for (const auto& o : scene->objects()) {
        if (o->activeInHierarchy() && o->compareTag(tag)) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> Runtime::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    if (Scene* scene = scenes_.activeScene()) {
        for (const auto& o : scene->objects()) {
            if (o->activeInHierarchy() && o->compareTag(tag)) out.push_back(o.get());
        }
    }
    return out;
}

void Runtime::adopt(Component& component) {
    // Registration comes first, since it assigns the id queued below.
    registry_.add(component);
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b) return;
    if (b->frameHooks_) {
        b->listIndex_ = behaviours_.size();
        behaviours_.push_back(b);
    }
    pendingAwake_.push_back(b->id());
}

void Runtime::forget(Component& component) {
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        routines_.stopAll(*b);
        // A behaviour without frameHooks_ was given no slot, so the slot's content is checked
        // before it is cleared.
        if (b->listIndex_ < behaviours_.size() && behaviours_[b->listIndex_] == b) {
            behaviours_[b->listIndex_] = nullptr;
            ++freeBehaviourSlots_;
        }
    }
    registry_.remove(component);
}

void Runtime::callAwakeAndEnable(Behaviour& b) {
    // Set before the hook, so an awake() that throws, or that deactivates and reactivates its
    // object, isn't run twice.
    b.awoken_ = true;
    guarded(b, "awake", [&b] { b.awake(); });
    // Checked after awake(), which may have disabled the behaviour or deactivated its object.
    if (b.enabled_ && b.gameObject().activeInHierarchy()) {
        guarded(b, "onEnable", [&b] { b.onEnable(); });
        queueStart(b);
    }
}

void Runtime::activated(Behaviour& b) {
    if (b.newborn_) return;  // woken with the other new objects at the frame's start
    if (!b.awoken_) {
        callAwakeAndEnable(b);
        return;
    }
    if (!b.enabled_) return;
    guarded(b, "onEnable", [&b] { b.onEnable(); });
    queueStart(b);
}

void Runtime::deactivated(Behaviour& b) {
    // Deactivating the object ends the behaviour's routines; disabling only the behaviour, in
    // enabledChanged(), doesn't stop them.
    routines_.stopAll(b);
    if (b.awoken_ && b.enabled_) guarded(b, "onDisable", [&b] { b.onDisable(); });
}

void Runtime::enabledChanged(Behaviour& b) {
    // A behaviour not yet awoken gets its first onEnable from callAwakeAndEnable() instead.
    if (!b.awoken_ || !b.gameObject().activeInHierarchy()) return;
    if (b.enabled_) {
        guarded(b, "onEnable", [&b] { b.onEnable(); });
        queueStart(b);
    } else {
        guarded(b, "onDisable", [&b] { b.onDisable(); });
    }
}

void Runtime::queueStart(Behaviour& b) {
    // Neither disabling nor deactivating clears started_, so start() runs once however often the
    // behaviour is toggled.
    if (b.started_ || b.queuedForStart_) return;
    b.queuedForStart_ = true;
    pendingStart_.push_back(b.id());
}

void Runtime::runDestroyHooks(GameObject& object) {
    for (const auto& c : object.components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b) continue;
        routines_.stopAll(*b);
        // A behaviour that was never awoken gets neither onDisable nor onDestroy.
        if (!b->awoken_) continue;
        if (b->enabled_ && object.activeInHierarchy())
            guarded(*b, "onDisable", [b] { b->onDisable(); });
        guarded(*b, "onDestroy", [b] { b->onDestroy(); });
    }
}

void Runtime::destroyNow(GameObject& object) {
    // Collect the subtree first: the hooks below may change the hierarchy.
    std::vector<GameObject*> subtree{&object};
    // The list grows while it is walked, which puts parents before their children and rules out
    // iterators.
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        for (Transform* child : subtree[i]->transform().children())
            subtree.push_back(&child->gameObject());
    }
    std::vector<ObjectId> ids;
    for (GameObject* o : subtree) ids.push_back(o->id());
    // The hooks of the whole subtree run before its deletion below, so an onDestroy() can still
    // reach the other objects in it.
    for (const ObjectId& id : ids) {
        if (auto* o = static_cast<GameObject*>(id.resolve())) runDestroyHooks(*o);
    }
    object.transform().setParent(nullptr, true);
    // Delete deepest first so no object outlives the parent it points to.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        auto* o = static_cast<GameObject*>(it->resolve());
        if (!o) continue;
        auto& objects = o->scene().objects_;
        const auto found =
            std::find_if(objects.begin(), objects.end(),
                         [o](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
        if (found != objects.end()) objects.erase(found);
    }
}

void Runtime::compactBehaviours() {
    // Waits for at least 64 empty slots that make up a quarter of the list: 100 of 400 compacts,
    // 100 of 500 doesn't. Entries move and are renumbered, so this must not run while dispatch()
    // walks the list.
    if (freeBehaviourSlots_ < 64 || freeBehaviourSlots_ * 4 < behaviours_.size()) return;
    std::erase(behaviours_, nullptr);
    for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->listIndex_ = i;
    freeBehaviourSlots_ = 0;
}

}  // namespace engine
