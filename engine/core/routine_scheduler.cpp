/*
 * Keeps started routines in a list and resumes those whose wait is over, once per resumeReady()
 * call. start() appends an entry and runs it at once; each resume leaves a new wait in the promise
 * or ends the routine, and finish() then frees the coroutine and marks its shared state. Finished
 * entries stay in the list until compact(), so indices hold while a pass is running. An owner's
 * routineCount_ counts the entries that still name it, so it must change together with the entry's
 * owner pointer.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {

// Clock comparisons allow for the rounding of summed frame times, so a 1 s wait
// started at 0 s ends in the frame whose clock reads 1 s.
constexpr double kClockTolerance = 1e-7;

std::string describeError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : entries_) {
        if (e.handle) e.handle.destroy();
    }
}

RoutineHandle RoutineScheduler::start(Behaviour& owner, Routine routine, std::string name) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    h.promise().scheduler = this;
    auto state = std::make_shared<RoutineState>();
    // The entry goes in before the first resume, so a stopAll() called from inside the routine can
    // find it.
    entries_.push_back(Entry{&owner, h, state, std::move(name)});
    ++owner.routineCount_;
    resume(entries_.size() - 1);
    return RoutineHandle(state);
}

bool RoutineScheduler::isReady(const WaitCondition& wait) const {
    // A wait begun in frame 10 is first tested in frame 11, even for waitSeconds(0).
    if (time_.frameCount() <= wait.frame) return false;
    switch (wait.kind) {
        case WaitCondition::Kind::NextFrame:
            return true;
        case WaitCondition::Kind::GameTime:
            return time_.time() + kClockTolerance >= wait.until;
        case WaitCondition::Kind::RealTime:
            return time_.realtimeSinceStartup() + kClockTolerance >= wait.until;
        case WaitCondition::Kind::Predicate:
            return !wait.ready || wait.ready();
    }
    return true;
}

void RoutineScheduler::resume(std::size_t i) {
    Routine::Handle h = entries_[i].handle;
    entries_[i].running = true;
    h.resume();
    // The routine may have started others, so the entry is looked up again.
    Entry& e = entries_[i];
    e.running = false;
    if (h.done() && h.promise().error) {
        const std::string owner = e.owner ? std::string(e.owner->typeName()) + " on '" +
                                                e.owner->gameObject().path() + "'"
                                          : std::string("a destroyed behaviour");
        Log::error("routine '" + e.name + "' of " + owner +
                   " failed: " + describeError(h.promise().error));
    }
    // A stop requested while the routine ran takes effect here, once the coroutine is suspended or
    // done and its frame can be destroyed.
    if (h.done() || e.stopRequested) finish(e);
}

void RoutineScheduler::finish(Entry& e) {
    if (e.handle) e.handle.destroy();
    e.handle = {};
    e.state->finished = true;
    // owner is already null if stopAll() met the routine while it ran; the count was lowered
    // there.
    if (e.owner) --const_cast<Behaviour*>(e.owner)->routineCount_;
    e.owner = nullptr;
    ++dead_;
}

void RoutineScheduler::resumeReady() {
    // Routines started during this pass lie beyond n and have already had their first run in
    // start().
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (!e.handle || e.running) continue;
        bool ready = false;
        try {
            ready = isReady(e.handle.promise().wait);
        } catch (const std::exception& ex) {
            Log::error("routine '" + e.name + "' wait condition failed: " + ex.what());
            // Ending the routine keeps a throwing predicate from being polled and logged again in
            // later frames.
            finish(e);
            continue;
        }
        if (ready) resume(i);
    }
    compact();
}

void RoutineScheduler::stopAll(const Behaviour& owner) {
    if (owner.routineCount_ == 0) return;
    for (Entry& e : entries_) {
        if (e.owner != &owner || !e.handle) continue;
        if (e.running) {
            // It is on the call stack right now: end it when it next suspends.
            e.stopRequested = true;
            --const_cast<Behaviour&>(owner).routineCount_;
            e.owner = nullptr;
        } else {
            finish(e);
        }
    }
}

void RoutineScheduler::compact() {
    if (dead_ == 0) return;
    // erase_if keeps the remaining entries in order, and that order is the start order
    // resumeReady() follows.
    std::erase_if(entries_, [](const Entry& e) { return !e.handle && !e.running; });
    dead_ = 0;
}

std::size_t RoutineScheduler::liveCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.handle; }));
}

}  // namespace engine
