#pragma once
// The settings of the networks the SDK mediates, as components next to the
// SDK's manager component on a scene object. The app fills their Android
// identifiers before initialising the SDK; the manager collects them.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "sdk/ads/sdk_configuration.h"

namespace sdk::ads {

class MediatedNetworkComponent : public engine::Component {
public:
    /// This network's entry of the SDK configuration.
    virtual MediatedNetworkConfig config() const = 0;
};

/// A network that knows an app by its application identifier and serves ads from zones.
class AdColonyNetworkConfig final : public MediatedNetworkComponent {
    HR_COMPONENT(AdColonyNetworkConfig)

    std::string appIdAndroid;
    /// One zone per ad format the app uses (banner, interstitial, rewarded video).
    std::vector<std::string> zoneIdsAndroid;

    MediatedNetworkConfig config() const override;
    void describe(engine::Visitor& v) override;
};

/// A network that knows an app by its game identifier.
class UnityAdsNetworkConfig final : public MediatedNetworkComponent {
    HR_COMPONENT(UnityAdsNetworkConfig)

    std::string gameIdAndroid;

    MediatedNetworkConfig config() const override;
    void describe(engine::Visitor& v) override;
};

}  // namespace sdk::ads
