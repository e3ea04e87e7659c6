/*
 * Adds the ad SDK's component types and the game's own ad behaviours to the engine's type
 * registry, and makes a simulated network the installed ad SDK instance.
 */
#include "ads/ad_components.h"

#include <memory>

#include "ads/healthbar_native_ad.h"
#include "ads/mini_ad_hide.h"
#include "ads/mini_add_icon.h"
#include "ads/screen_fader.h"
#include "ads/show_rvdo.h"
#include "engine/core/component_types.h"
#include "engine/core/runtime.h"
#include "sdk/ads/ad_sdk_components.h"
#include "sdk/ads/ad_sdk_instance.h"
#include "sdk/ads/simulated_ad_network.h"

void registerAdComponents() {
    sdk::ads::registerAdSdkComponents();
    engine::ComponentTypes::add<SHow_Rvdo>();
    engine::ComponentTypes::add<MiniAd_Hide>();
    engine::ComponentTypes::add<Healthbar_NativeAd>();
    engine::ComponentTypes::add<MiniADdIcon_script>();
    engine::ComponentTypes::add<MiniADdIcon2_script>();
    engine::ComponentTypes::add<MiniADdIcon3_script>();
    engine::ComponentTypes::add<MiniADdIcon4_script>();
    engine::ComponentTypes::add<MiniADdIcon5_script>();
    engine::ComponentTypes::add<ScreenFader>();
}

void installSimulatedAdNetwork(engine::Runtime& runtime) {
    // The network receives a function rather than a time value, so it can read the clock anew at
    // each call; the function holds runtime by reference.
    sdk::ads::AdSdkInstance::install(std::make_shared<sdk::ads::SimulatedAdNetwork>(
        [&runtime] { return runtime.time().realtimeSinceStartup(); }));
}
