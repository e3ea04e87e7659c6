/*
 * Gathers the component's own fields and the network components beside it into one configuration,
 * and pumps the installed SDK's events on each update.
 */
#include "sdk/ads/ad_sdk_manager.h"

#include "engine/core/game_object.h"
#include "sdk/ads/ad_sdk_instance.h"
#include "sdk/ads/mediated_network_components.h"

namespace sdk::ads {

SdkConfiguration AdSdkManager::sdkConfiguration() const {
    SdkConfiguration configuration{adUnitId, logLevel, {}};
    for (const MediatedNetworkComponent* network :
         gameObject().getComponents<MediatedNetworkComponent>())
        configuration.mediatedNetworks.push_back(network->config());
    return configuration;
}

void AdSdkManager::update() {
    // Fetched anew on each update, so an SDK installed later is the one served.
    AdSdkInstance::get().dispatchEvents();
}

void AdSdkManager::describe(engine::Visitor& v) {
    v.field("adUnitId", adUnitId);
    v.field("logLevel", logLevel);
}

}  // namespace sdk::ads
