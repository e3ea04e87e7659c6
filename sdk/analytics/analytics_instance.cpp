#include "sdk/analytics/analytics_instance.h"

#include <mutex>
#include <utility>

#include "sdk/analytics/stand_in_analytics.h"

namespace sdk::analytics {

namespace {

struct Slot {
    std::mutex mutex;
    std::shared_ptr<AnalyticsSdk> sdk;
};

Slot& slot() {
    static Slot s;
    return s;
}

}  // namespace

std::shared_ptr<AnalyticsSdk> AnalyticsInstance::get() {
    std::lock_guard lock(slot().mutex);
    if (!slot().sdk) slot().sdk = std::make_shared<StandInAnalytics>();
    return slot().sdk;
}

void AnalyticsInstance::install(std::shared_ptr<AnalyticsSdk> sdk) {
    std::shared_ptr<AnalyticsSdk> old;
    {
        std::lock_guard lock(slot().mutex);
        old = std::exchange(slot().sdk, std::move(sdk));
    }
    // The old SDK may wait for its workers, whose completions may call get(): let it go
    // only after the lock is released.
    old.reset();
}

void AnalyticsInstance::resetForTests() {
    install(nullptr);
}

}  // namespace sdk::analytics
