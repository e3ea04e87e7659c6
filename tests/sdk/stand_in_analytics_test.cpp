// The analytics stand-in's dependency check completes on a worker thread. These
// tests also run under ThreadSanitizer (the tsan preset), which is what proves
// the main thread and the workers share nothing unguarded.

#include "sdk/analytics/stand_in_analytics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/runtime.h"
#include "sdk/analytics/analytics_instance.h"

namespace sdk::analytics {
namespace {

using namespace std::chrono_literals;

/// Reads the collection switch every frame, as main-thread code would while a check runs.
class CollectionWatcher : public engine::Behaviour {
    HR_COMPONENT(CollectionWatcher)

    const AnalyticsSdk* sdk = nullptr;
    std::uint64_t enabledSinceFrame = 0;

    void update() override {
        if (enabledSinceFrame == 0 && sdk->analyticsCollectionEnabled())
            enabledSinceFrame = runtime().time().frameCount();
    }
};

struct AnalyticsThreadTest : ::testing::Test {
    std::shared_ptr<StandInAnalytics> analytics = std::make_shared<StandInAnalytics>();
    void SetUp() override { AnalyticsInstance::install(analytics); }
    void TearDown() override { AnalyticsInstance::resetForTests(); }
};

TEST_F(AnalyticsThreadTest, CheckCompletesOnAWorkerAndEnablesCollectionWhileFramesRun) {
    engine::Runtime rt;
    auto* watcher = rt.createObject("watcher").addComponent<CollectionWatcher>();
    watcher->sdk = analytics.get();
    rt.step(0.02);

    std::promise<std::thread::id> completedOn;
    analytics->setCheckDuration(20ms);
    AnalyticsInstance::get()->checkAndFixDependenciesAsync([&](DependencyStatus) {
        completedOn.set_value(std::this_thread::get_id());
        AnalyticsInstance::get()->setAnalyticsCollectionEnabled(true);
    });
    EXPECT_FALSE(analytics->analyticsCollectionEnabled());  // the call returned at once

    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (watcher->enabledSinceFrame == 0 && std::chrono::steady_clock::now() < deadline) {
        rt.step(0.02);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_GT(watcher->enabledSinceFrame, 1u);
    EXPECT_NE(completedOn.get_future().get(), std::this_thread::get_id());
    analytics->waitForChecks();
    EXPECT_EQ(analytics->checksCompleted(), 1);
}

TEST_F(AnalyticsThreadTest, EachCheckReportsTheOutcomeItWasStartedWith) {
    const DependencyStatus outcomes[] = {DependencyStatus::Available,
                                         DependencyStatus::UnavailableMissing,
                                         DependencyStatus::UnavailableUpdateRequired};
    std::vector<std::future<DependencyStatus>> reported;
    for (DependencyStatus outcome : outcomes) {
        analytics->setCheckOutcome(outcome);  // later changes do not reach a running check
        auto promise = std::make_shared<std::promise<DependencyStatus>>();
        reported.push_back(promise->get_future());
        analytics->checkAndFixDependenciesAsync(
            [promise](DependencyStatus s) { promise->set_value(s); });
    }
    analytics->setCheckOutcome(DependencyStatus::UnavailableOther);
    for (std::size_t i = 0; i < reported.size(); ++i)
        EXPECT_EQ(reported[i].get(), outcomes[i]) << i;
}

TEST_F(AnalyticsThreadTest, DestroyingTheSdkWaitsForChecksStillRunning) {
    std::atomic<bool> completed{false};
    auto local = std::make_unique<StandInAnalytics>();
    local->setCheckDuration(30ms);
    local->checkAndFixDependenciesAsync([&](DependencyStatus) {
        std::this_thread::sleep_for(10ms);
        completed = true;
    });
    local.reset();
    EXPECT_TRUE(completed);
}

TEST_F(AnalyticsThreadTest, ACompletionHoldingTheLastOwnerMayDestroyTheSdk) {
    // The completion keeps the SDK alive; once the process has moved on to another SDK,
    // letting go of it runs the destructor on the worker itself.
    struct LastOwner {
        std::shared_ptr<AnalyticsSdk> sdk;
        std::promise<void> released;
        ~LastOwner() {
            sdk.reset();
            released.set_value();
        }
    };
    auto owner = std::make_shared<LastOwner>();
    owner->sdk = analytics;
    std::future<void> released = owner->released.get_future();
    analytics->setCheckDuration(20ms);
    analytics->checkAndFixDependenciesAsync([owner](DependencyStatus) {});
    owner.reset();
    analytics.reset();
    AnalyticsInstance::resetForTests();
    EXPECT_EQ(released.wait_for(10s), std::future_status::ready);
}

}  // namespace
}  // namespace sdk::analytics
