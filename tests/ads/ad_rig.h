#pragma once
// The process-wide ad state a test starts from: the configuration holder, the
// facade's snapshot and a fresh simulated network on a clock the test moves.
// Everything is put back afterwards.

#include <memory>
#include <string>
#include <vector>

#include "ads/ad_service.h"
#include "sdk/ads/ad_sdk_instance.h"
#include "sdk/ads/simulated_ad_network.h"
#include "startup/ad_ids.h"

namespace ads::testing {

struct AdRig {
    double now = 0.0;
    std::shared_ptr<sdk::ads::SimulatedAdNetwork> net =
        std::make_shared<sdk::ads::SimulatedAdNetwork>([this] { return now; });

    AdRig() {
        PelAdSdk::AdIDs::resetForTests();
        AdService::resetForTests();
        sdk::ads::AdSdkInstance::install(net);
    }
    ~AdRig() {
        sdk::ads::AdSdkInstance::resetForTests();
        AdService::resetForTests();
        PelAdSdk::AdIDs::resetForTests();
    }
    AdRig(const AdRig&) = delete;
    AdRig& operator=(const AdRig&) = delete;

    /// A configuration in which every placement has its own identifier.
    static void applyConfiguration() {
        using PelAdSdk::AdIDs;
        AdIDs::_bannerAdUnitId = "ban";
        AdIDs::_bannerAdUnit2Id = "ban2";
        AdIDs::_BigBannerAdUnitId = "big";
        AdIDs::_interstitialOnSelectionId = "sel";
        AdIDs::_interstitialOnGpEndId = "end";
        AdIDs::_interstitialOnExit = "exit";
        AdIDs::_VideoOnRewardId = "vid";
    }

    std::vector<std::string> calls() const { return net->callTexts(); }
};

}  // namespace ads::testing
