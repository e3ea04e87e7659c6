#pragma once
// The ad-mediation SDK as the app sees it: banners, interstitials and rewarded
// videos by placement identifier, initialisation with the mediated networks'
// settings, and the initialised event.
//
// Every call is fire-and-forget: nothing is returned, and any identifier is
// accepted at any time (showing a banner that was never created, an empty
// identifier, a show before the load has finished). Load results arrive later
// and are not reported through these calls. All calls belong to the main thread;
// events are delivered on it by dispatchEvents(), which the engine calls once a
// frame through the SDK's manager component.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ads/ad_types.h"
#include "sdk/ads/sdk_configuration.h"

namespace sdk::ads {

class AdSdk {
public:
    /// Called with the ad unit the SDK was initialised with.
    using InitializedHandler = std::function<void(const std::string& adUnitId)>;
    using SubscriptionId = std::uint64_t;

    virtual ~AdSdk() = default;

    // ---- start-up ----
    virtual void initializeSdk(const SdkConfiguration& configuration) = 0;
    /// True once the initialised event has been delivered.
    virtual bool isSdkInitialized() const = 0;
    /// Prepares the network adapters that serve these placements.
    virtual void loadPluginsForAdUnits(const std::vector<std::string>& adUnitIds) = 0;
    /// The handler runs on the main thread when initialisation completes; it is not
    /// called for an initialisation that completed before it subscribed.
    virtual SubscriptionId subscribeSdkInitialized(InitializedHandler handler) = 0;
    virtual void unsubscribeSdkInitialized(SubscriptionId id) = 0;
    virtual void reportApplicationOpen(const std::optional<std::string>& storeId) = 0;

    // ---- banners ----
    /// Creates the banner and shows it once it has loaded.
    virtual void createBanner(const std::string& adUnitId, BannerPosition position,
                              MaxAdSize maxSize, const std::string& keywords,
                              const std::string& userDataKeywords) = 0;
    virtual void showBanner(const std::string& adUnitId, bool shouldShow) = 0;
    virtual void destroyBanner(const std::string& adUnitId) = 0;

    // ---- interstitials ----
    virtual void requestInterstitialAd(const std::string& adUnitId, const std::string& keywords,
                                       const std::string& userDataKeywords) = 0;
    /// Presents a loaded interstitial full screen; without one nothing happens.
    virtual void showInterstitialAd(const std::string& adUnitId) = 0;

    // ---- rewarded videos ----
    virtual void requestRewardedVideo(const std::string& adUnitId,
                                      const RewardedVideoRequest& request) = 0;
    /// Presents a loaded video full screen; without one nothing happens.
    virtual void showRewardedVideo(const std::string& adUnitId,
                                   const std::optional<std::string>& customData) = 0;

    /// Delivers the events that are due (main thread, once a frame).
    virtual void dispatchEvents() = 0;
};

}  // namespace sdk::ads
