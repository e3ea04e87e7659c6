/*
 * Runs a pretend dependency check on a thread of its own, which sleeps for the set time and then
 * hands the set outcome to the caller's completion. The mutex guards the settings and the worker
 * list, while the count of finished checks sits in a block the workers share. The destructor waits
 * for the workers through the same loop that callers can use, and this also works when a
 * completion destroys the object.
 */
#include "sdk/analytics/stand_in_analytics.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/log.h"

namespace sdk::analytics {

std::string_view toString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "available";
        case DependencyStatus::UnavailableMissing:
            return "missing";
        case DependencyStatus::UnavailableUpdateRequired:
            return "update required";
        case DependencyStatus::UnavailableOther:
            return "unavailable";
    }
    // Reached when the value matches none of the enumerators, for example after a cast from a
    // number.
    return "unavailable";
}

StandInAnalytics::~StandInAnalytics() {
    waitForChecks();
}

void StandInAnalytics::checkAndFixDependenciesAsync(CheckDone done) {
    std::lock_guard lock(mutex_);
    // The duration and outcome are copied into the thread, so a later setter call leaves this
    // check as it was. Starting the thread under the lock means a concurrent wait finds it in the
    // list or comes before it.
    workers_.emplace_back(&StandInAnalytics::runCheck, shared_, std::move(done), duration_,
                          outcome_);
}

void StandInAnalytics::runCheck(std::shared_ptr<WorkerShared> shared, CheckDone done,
                                std::chrono::milliseconds duration, DependencyStatus status) {
    std::this_thread::sleep_for(duration);
    // An exception may not leave a worker thread (that would end the process), so a
    // failing completion is logged (the log is thread-safe) and the check still counts.
    try {
        if (done) done(status);
    } catch (const std::exception& e) {
        engine::Log::error(std::string("Analytics: the dependency check's completion failed: ") +
                           e.what());
    } catch (...) {
        engine::Log::error("Analytics: the dependency check's completion failed");
    }
    // Counted after the completion returns, so a completion that reads the count does not yet see
    // itself. The count goes through the shared block because the SDK may already be destroyed
    // here.
    shared->completed.fetch_add(1);
}

void StandInAnalytics::setCheckDuration(std::chrono::milliseconds duration) {
    std::lock_guard lock(mutex_);
    duration_ = duration;
}

void StandInAnalytics::setCheckOutcome(DependencyStatus status) {
    std::lock_guard lock(mutex_);
    outcome_ = status;
}

void StandInAnalytics::waitForChecks() {
    // A completion may start another check, so keep going until none was added meanwhile.
    for (;;) {
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(mutex_);
            // Taking the list out lets the joins run without the lock; a completion that starts
            // another check needs that lock and would otherwise deadlock with the join.
            workers.swap(workers_);
        }
        if (workers.empty()) return;
        for (std::thread& worker : workers) finish(worker);
    }
}

void StandInAnalytics::finish(std::thread& worker) {
    // A thread that joins itself fails with an exception, so the worker whose completion is
    // waiting gets detached.
    if (worker.get_id() == std::this_thread::get_id())
        worker.detach();
    else
        worker.join();
}

}  // namespace sdk::analytics
