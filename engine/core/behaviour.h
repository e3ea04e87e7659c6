#pragma once
// A component with the hooks the frame loop calls. The order of a frame:
//  1. time is measured and scaled;
//  2. objects created since the last frame: awake, onEnable, then start;
//  3. fixed steps while the accumulator allows: fixedUpdate, a physics step,
//     then trigger enter / exit events;
//  4. input, then update;
//  5. routines whose wait is over resume, in start order;
//  6. lateUpdate;
//  7. rendering and the immediate-mode GUI pass (onGUI, one or more per frame);
//  8. destruction, then a requested scene load.
// An exception escaping a hook ends that call only and is logged once.

#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {

class Collider;
class Time;

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    /// Calls onEnable / onDisable at once when the object is active.
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onGUI() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    /// Starts a routine declared under `name` in describe(); logs and does nothing if none is.
    RoutineHandle startRoutine(std::string_view name);
    RoutineHandle startRoutine(Routine routine, std::string_view name = "routine");
    void stopAllRoutines();
    std::uint32_t runningRoutines() const { return routineCount_; }

    const Time& time() const;

protected:
    Behaviour() = default;
    /// For behaviours that never use fixedUpdate, update, lateUpdate or onGUI (the
    /// colliders): the frame loop does not visit them, so a level's thousands of
    /// static colliders cost nothing per frame. Their other hooks run as usual.
    struct WithoutFrameHooks {};
    explicit Behaviour(WithoutFrameHooks) : frameHooks_(false) {}

private:
    friend class Runtime;
    friend class RoutineScheduler;

    bool enabled_ = true;
    bool newborn_ = true;  // not yet seen by the frame start that wakes new objects
    bool awoken_ = false;
    bool started_ = false;
    bool queuedForStart_ = false;
    std::uint32_t routineCount_ = 0;
    bool frameHooks_ = true;
    std::size_t listIndex_ = SIZE_MAX;
};

}  // namespace engine
