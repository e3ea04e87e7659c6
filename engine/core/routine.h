#pragma once
// Timed routines: C++20 coroutines owned by a behaviour.
//
//     Routine Onesec() { co_await waitSeconds(0.65f); ... }
//
// A started routine runs at once up to its first wait. Every wait states its
// clock (game time follows the time scale, real time does not), and a wait of
// any length resumes no earlier than the next frame. Routines end when they
// return, when their behaviour calls stopAllRoutines(), when their object is
// deactivated and when it is destroyed.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class Behaviour;
class Time;
class RoutineScheduler;

/// What a suspended routine waits for.
struct WaitCondition {
    enum class Kind { NextFrame, GameTime, RealTime, Predicate };
    Kind kind = Kind::NextFrame;
    double until = 0.0;           ///< GameTime / RealTime: the clock value to reach
    std::function<bool()> ready;  ///< Predicate: polled once per frame
    std::uint64_t frame = 0;      ///< frame in which the wait began
};

class Routine {
public:
    struct promise_type {
        WaitCondition wait;
        std::exception_ptr error;
        RoutineScheduler* scheduler = nullptr;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    /// Gives up ownership of the coroutine (the scheduler takes it).
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

/// Shared between the scheduler and whoever started a routine.
struct RoutineState {
    bool finished = false;
};

/// Refers to a started routine; awaiting it waits until the routine has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const { return state_ && !state_->finished; }

    bool await_ready() const noexcept { return !running(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

private:
    std::shared_ptr<RoutineState> state_;
};

/// Awaitable form of every wait; await_suspend stamps the frame and target time.
struct WaitAwaiter {
    WaitCondition condition;
    float seconds = 0.0f;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

/// Resumes in the next frame.
WaitAwaiter nextFrame();
/// Resumes once `seconds` of game time (scaled by the time scale) have passed.
WaitAwaiter waitSeconds(float seconds);
/// Resumes once `seconds` of real time (ignoring the time scale) have passed.
WaitAwaiter waitRealSeconds(float seconds);
/// Resumes in the first frame, from the next one on, in which `ready()` holds.
WaitAwaiter waitUntil(std::function<bool()> ready);

}  // namespace engine
