#include "gameplay/play_state.h"

#include "ads/ad_service.h"
#include "common/store_keys.h"
#include "common/tags.h"
#include "engine/core/runtime.h"
#include "engine/platform/store.h"
#include "engine/ui/animator.h"

namespace PlayState {

void show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->setActive(on);
}

std::int32_t savedInt(engine::Runtime& runtime, std::string_view key, std::int32_t fallback) {
    const engine::Store* store = runtime.service<engine::Store>();
    return store ? store->getInt(key, fallback) : fallback;
}

void setSavedInt(engine::Runtime& runtime, std::string_view key, std::int32_t value) {
    if (engine::Store* store = runtime.service<engine::Store>()) store->setInt(key, value);
}

void addToSavedInt(engine::Runtime& runtime, std::string_view key, std::int32_t amount) {
    setSavedInt(runtime, key, savedInt(runtime, key) + amount);
}

void showGameOverAds() {
    AdService::showAd(AdService::fields()._interstitialOnGpEndId);
    AdService::hideBanner();
    AdService::showBigBanner();
    AdService::showBanner2();
}

void delayDialogButtons(engine::Runtime& runtime) {
    if (savedInt(runtime, StoreKeys::kEnableDelayForButtonsOnDialogs) != 1) return;
    engine::GameObject* outer = runtime.find(ObjectNames::kDelayedDialogButtons);
    if (!outer) return;
    if (auto* animator = outer->getComponent<engine::Animator>()) animator->setEnabled(true);
}

}  // namespace PlayState
