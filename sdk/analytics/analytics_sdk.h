#pragma once
// The app-analytics SDK as the app sees it: first an asynchronous check that
// the SDK's dependencies are present on the device, then collection can be
// switched on. The check's completion runs on a worker thread, so everything
// here is safe to call from any thread.

#include <functional>
#include <string_view>

namespace sdk::analytics {

enum class DependencyStatus {
    Available,
    UnavailableMissing,
    UnavailableUpdateRequired,
    UnavailableOther,
};

std::string_view toString(DependencyStatus status);

class AnalyticsSdk {
public:
    /// Runs on a worker thread with the outcome of the check.
    using CheckDone = std::function<void(DependencyStatus)>;

    virtual ~AnalyticsSdk() = default;

    /// Starts the dependency check and returns at once; `done` runs when it completes.
    virtual void checkAndFixDependenciesAsync(CheckDone done) = 0;
    virtual void setAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual bool analyticsCollectionEnabled() const = 0;
};

}  // namespace sdk::analytics
