/*
 * Owns coroutine frames through a movable handle and turns each kind of co_await into a
 * WaitCondition stored in the promise, which the scheduler polls.
 */
#include "engine/core/routine.h"

#include "engine/core/routine_scheduler.h"
#include "engine/core/time.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// The scheduler pointer must be set before the routine first runs, because the clocks are read
// through it. waitSeconds(0.65f) begun at game time 2.0 stores until = 2.65; NextFrame and
// Predicate need only the frame.
void WaitAwaiter::await_suspend(Routine::Handle h) {
    const Time& time = h.promise().scheduler->time();
    condition.frame = time.frameCount();
    if (condition.kind == WaitCondition::Kind::GameTime) {
        condition.until = time.time() + seconds;
    } else if (condition.kind == WaitCondition::Kind::RealTime) {
        condition.until = time.realtimeSinceStartup() + seconds;
    }
    h.promise().wait = std::move(condition);
}

void RoutineHandle::await_suspend(Routine::Handle h) const {
    // The lambda holds the shared state, not this handle, so the handle may be gone before the
    // wait ends.
    WaitAwaiter awaiter{WaitCondition{WaitCondition::Kind::Predicate, 0.0,
                                      [state = state_] { return state->finished; }, 0},
                        0.0f};
    awaiter.await_suspend(h);
}

WaitAwaiter nextFrame() {
    return WaitAwaiter{WaitCondition{WaitCondition::Kind::NextFrame, 0.0, {}, 0}, 0.0f};
}

WaitAwaiter waitSeconds(float seconds) {
    return WaitAwaiter{WaitCondition{WaitCondition::Kind::GameTime, 0.0, {}, 0}, seconds};
}

WaitAwaiter waitRealSeconds(float seconds) {
    return WaitAwaiter{WaitCondition{WaitCondition::Kind::RealTime, 0.0, {}, 0}, seconds};
}

WaitAwaiter waitUntil(std::function<bool()> ready) {
    return WaitAwaiter{WaitCondition{WaitCondition::Kind::Predicate, 0.0, std::move(ready), 0},
                       0.0f};
}

}  // namespace engine
