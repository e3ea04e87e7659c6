/*
 * Shows the rewarded video for the placement held by AdService, then requests that same placement
 * again for the next press.
 */
#include "ads/show_rvdo.h"

#include <optional>

#include "ads/ad_service.h"
#include "sdk/ads/ad_sdk_instance.h"

void SHow_Rvdo::Show_video() {
    const std::string& placement = AdService::fields()._VideoOnRewardId;
    sdk::ads::AdSdkInstance::get().showRewardedVideo(placement, std::nullopt);
    AdService::loadRewardedVideo(placement);
}

void SHow_Rvdo::describe(engine::Visitor& v) {
    v.operation("Show_video", [this] { Show_video(); });
}
