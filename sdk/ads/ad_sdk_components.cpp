/*
 * Adds the manager and the two concrete network settings components to the engine's type registry;
 * their abstract base is not registered.
 */
#include "sdk/ads/ad_sdk_components.h"

#include "engine/core/component_types.h"
#include "sdk/ads/ad_sdk_manager.h"
#include "sdk/ads/mediated_network_components.h"

namespace sdk::ads {

void registerAdSdkComponents() {
    engine::ComponentTypes::add<AdSdkManager>();
    engine::ComponentTypes::add<AdColonyNetworkConfig>();
    engine::ComponentTypes::add<UnityAdsNetworkConfig>();
}

}  // namespace sdk::ads
