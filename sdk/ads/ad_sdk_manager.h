#pragma once
// The SDK's manager component: sits on one scene object with the mediated
// networks' settings, holds the ad unit the SDK is initialised with, and
// delivers the SDK's events on the main thread once a frame.

#include <string>

#include "engine/core/behaviour.h"
#include "sdk/ads/sdk_configuration.h"

namespace sdk::ads {

class AdSdkManager final : public engine::Behaviour {
    HR_COMPONENT(AdSdkManager)

    /// The ad unit the SDK identifies the app by.
    std::string adUnitId;
    /// 0 none, 1 info, 2 debug (a log line for every call).
    SdkLogLevel logLevel = SdkLogLevel::None;

    /// The configuration to initialise with: this component's values and every mediated
    /// network's settings found on the same object.
    SdkConfiguration sdkConfiguration() const;

    void update() override;
    void describe(engine::Visitor& v) override;
};

}  // namespace sdk::ads
