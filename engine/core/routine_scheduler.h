#pragma once
// Runs the routines of one runtime in the order they were started.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// Takes the routine, runs it up to its first wait and keeps it if it waits.
    RoutineHandle start(Behaviour& owner, Routine routine, std::string name);
    /// Resumes, in start order, every routine whose wait is over.
    void resumeReady();
    /// Ends every routine of `owner`; one that is running right now ends at its next wait.
    void stopAll(const Behaviour& owner);

    const Time& time() const { return time_; }
    std::size_t liveCount() const;

private:
    struct Entry {
        const Behaviour* owner = nullptr;
        Routine::Handle handle;
        std::shared_ptr<RoutineState> state;
        std::string name;
        bool running = false;
        bool stopRequested = false;
    };

    bool isReady(const WaitCondition& wait) const;
    /// Resumes entry i; returns false when the routine has ended and was released.
    void resume(std::size_t i);
    void finish(Entry& entry);
    void compact();

    const Time& time_;
    std::vector<Entry> entries_;
    std::size_t dead_ = 0;
};

}  // namespace engine
