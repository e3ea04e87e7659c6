/*
 * Wraps the store service so that callers need not check for it: without a store, reads give the
 * fallback and writes do nothing. The additions are built from those two steps.
 */
#include "gameplay/play_state.h"

#include "ads/ad_service.h"
#include "common/store_keys.h"
#include "engine/core/runtime.h"
#include "engine/platform/store.h"

namespace PlayState {

std::int32_t savedInt(engine::Runtime& runtime, std::string_view key, std::int32_t fallback) {
    const engine::Store* store = runtime.service<engine::Store>();
    return store ? store->getInt(key, fallback) : fallback;
}

void setSavedInt(engine::Runtime& runtime, std::string_view key, std::int32_t value) {
    if (engine::Store* store = runtime.service<engine::Store>()) store->setInt(key, value);
}

void addToSavedInt(engine::Runtime& runtime, std::string_view key, std::int32_t amount) {
    // An absent entry counts as 0, so a first payment of 300 stores 300.
    setSavedInt(runtime, key, savedInt(runtime, key) + amount);
}

void showGameOverAds() {
    AdService::showAd(AdService::fields()._interstitialOnGpEndId);
    AdService::hideBanner();
    AdService::showBigBanner();
    AdService::showBanner2();
}

}  // namespace PlayState
