#pragma once
// Our analytics stand-in: the dependency check "takes" a settable time on a
// worker thread of its own and reports a settable outcome. Collection is a
// flag that any thread may read or write while checks run.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "sdk/analytics/analytics_sdk.h"

namespace sdk::analytics {

class StandInAnalytics final : public AnalyticsSdk {
public:
    StandInAnalytics() = default;
    StandInAnalytics(const StandInAnalytics&) = delete;
    StandInAnalytics& operator=(const StandInAnalytics&) = delete;
    /// Waits for checks still running, so no worker outlives the SDK.
    ~StandInAnalytics() override;

    void checkAndFixDependenciesAsync(CheckDone done) override;
    void setAnalyticsCollectionEnabled(bool enabled) override { collecting_.store(enabled); }
    bool analyticsCollectionEnabled() const override { return collecting_.load(); }

    /// How long each later check takes on its worker (usually a few milliseconds).
    void setCheckDuration(std::chrono::milliseconds duration);
    /// What later checks report (usually Available).
    void setCheckOutcome(DependencyStatus status);
    /// Checks whose completion has run (including a completion that threw).
    int checksCompleted() const { return shared_->completed.load(); }
    /// Blocks until every check started so far has completed; from inside a completion,
    /// that completion's own worker is left to finish by itself.
    void waitForChecks();

private:
    /// What a worker touches: kept alive by the worker itself, so a completion that drops
    /// the last owner of the SDK (and so destroys it) leaves its worker nothing dangling.
    struct WorkerShared {
        std::atomic<int> completed{0};
    };
    static void runCheck(std::shared_ptr<WorkerShared> shared, CheckDone done,
                         std::chrono::milliseconds duration, DependencyStatus status);
    /// Joins a worker, or lets it finish alone when it is the calling thread.
    static void finish(std::thread& worker);

    std::atomic<bool> collecting_{false};
    std::shared_ptr<WorkerShared> shared_ = std::make_shared<WorkerShared>();
    mutable std::mutex mutex_;
    std::chrono::milliseconds duration_{5};
    DependencyStatus outcome_ = DependencyStatus::Available;
    std::vector<std::thread> workers_;
};

}  // namespace sdk::analytics
