#pragma once
// The process's one analytics SDK. Unlike the ad SDK it is reached from worker
// threads too (a dependency check's completion enables collection), so get()
// hands out shared ownership: an instance replaced meanwhile lives on until
// the last user lets go of it.

#include <memory>

#include "sdk/analytics/analytics_sdk.h"

namespace sdk::analytics {

class AnalyticsInstance {
public:
    /// The installed SDK; our stand-in until one is installed.
    static std::shared_ptr<AnalyticsSdk> get();
    /// Replaces the SDK; a null pointer puts the default back.
    static void install(std::shared_ptr<AnalyticsSdk> sdk);
    /// Puts a fresh stand-in in place (tests only).
    static void resetForTests();
};

}  // namespace sdk::analytics
