/*
 * Connects a behaviour to its Runtime, which hears of enabled changes and schedules the routines.
 * Starting by name runs describe() with a visitor that captures the matching factory, then hands
 * the routine it makes to the other overload, which requires an active object. Either failure is
 * logged and returns an empty handle.
 */
#include "engine/core/behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {

/// Finds the routine factory declared under one name.
class RoutineFinder final : public Visitor {
public:
    explicit RoutineFinder(std::string_view wanted) : wanted_(wanted) {}
    void routine(std::string_view name, const std::function<Routine()>& factory) override {
        // Copies the factory so that it can be called after describe() has returned; the first
        // match wins when a name repeats.
        if (!found && name == wanted_) found = factory;
    }
    std::function<Routine()> found;

private:
    std::string_view wanted_;
};

}  // namespace

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    runtime().enabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject().activeInHierarchy();
}

RoutineHandle Behaviour::startRoutine(std::string_view name) {
    RoutineFinder finder(name);
    describe(finder);
    if (!finder.found) {
        Log::error(std::string(typeName()) + " on '" + gameObject().path() +
                   "' has no routine named '" + std::string(name) + "'");
        return {};
    }
    return startRoutine(finder.found(), name);
}

RoutineHandle Behaviour::startRoutine(Routine routine, std::string_view name) {
    // Tests the object's activity and not enabled_, so a disabled behaviour on an active object
    // passes.
    if (!gameObject().activeInHierarchy()) {
        Log::error("routine '" + std::string(name) + "' not started: '" + gameObject().path() +
                   "' is inactive");
        return {};
    }
    return runtime().routines().start(*this, std::move(routine), std::string(name));
}

void Behaviour::stopAllRoutines() {
    runtime().routines().stopAll(*this);
}

const Time& Behaviour::time() const {
    return runtime().time();
}

}  // namespace engine
