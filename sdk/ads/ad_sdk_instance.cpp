/*
 * Keeps the process-wide SDK in one shared pointer; while that is empty, the next get() builds the
 * default.
 */
#include "sdk/ads/ad_sdk_instance.h"

#include <utility>

#include "sdk/ads/simulated_ad_network.h"

namespace sdk::ads {

namespace {

std::shared_ptr<AdSdk>& slot() {
    static std::shared_ptr<AdSdk> sdk;
    return sdk;
}

}  // namespace

AdSdk& AdSdkInstance::get() {
    std::shared_ptr<AdSdk>& sdk = slot();
    if (!sdk) sdk = std::make_shared<SimulatedAdNetwork>();
    return *sdk;
}

// A reference taken from get() earlier lasts only as long as something still owns the replaced
// SDK.
void AdSdkInstance::install(std::shared_ptr<AdSdk> sdk) {
    slot() = std::move(sdk);
}

void AdSdkInstance::resetForTests() {
    slot().reset();
}

}  // namespace sdk::ads
