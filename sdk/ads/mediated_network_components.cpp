/*
 * Turns each network's identifiers into the name and value pairs of its configuration entry.
 */
#include "sdk/ads/mediated_network_components.h"

namespace sdk::ads {

MediatedNetworkConfig AdColonyNetworkConfig::config() const {
    std::string zones;
    // The comma is added only once there is text before it: "a" and "b" give "a,b", and no zones
    // give an empty string.
    for (const std::string& zone : zoneIdsAndroid) zones += (zones.empty() ? "" : ",") + zone;
    return {"AdColony", {{"appId", appIdAndroid}, {"zoneIds", zones}}};
}

void AdColonyNetworkConfig::describe(engine::Visitor& v) {
    v.field("appIdAndroid", appIdAndroid);
    v.field("zoneIdsAndroid", zoneIdsAndroid);
}

MediatedNetworkConfig UnityAdsNetworkConfig::config() const {
    return {"UnityAds", {{"gameId", gameIdAndroid}}};
}

void UnityAdsNetworkConfig::describe(engine::Visitor& v) {
    v.field("gameIdAndroid", gameIdAndroid);
}

}  // namespace sdk::ads
