#pragma once
// Our own ad network behind the SDK interface, for the desktop build and tests.
//
// A placement "loads" a settable delay after it was created or requested, and
// the network keeps per identifier what a phone's screen would show: each
// banner (visible or not, where, how big) and the one full-screen ad that is
// open until the player closes it. The desktop front end draws placeholders
// from this state; tests read it and the calls it recorded.
//
// Time comes from a clock given at construction (seconds, never decreasing),
// so a test or the headless runner's simulated clock decides when loads finish.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sdk/ads/ad_sdk.h"

namespace sdk::ads {

class SimulatedAdNetwork final : public AdSdk {
public:
    /// Seconds on a clock that never runs backwards.
    using Clock = std::function<double()>;
    /// Seconds of std::chrono::steady_clock since the first call.
    static Clock steadyClock();

    static constexpr double kDefaultLoadDelay = 0.5;
    static constexpr double kDefaultInitDelay = 0.25;

    explicit SimulatedAdNetwork(Clock clock = steadyClock());

    // ---- AdSdk ----
    void initializeSdk(const SdkConfiguration& configuration) override;
    bool isSdkInitialized() const override { return initialized_; }
    void loadPluginsForAdUnits(const std::vector<std::string>& adUnitIds) override;
    SubscriptionId subscribeSdkInitialized(InitializedHandler handler) override;
    void unsubscribeSdkInitialized(SubscriptionId id) override;
    void reportApplicationOpen(const std::optional<std::string>& storeId) override;
    void createBanner(const std::string& adUnitId, BannerPosition position, MaxAdSize maxSize,
                      const std::string& keywords, const std::string& userDataKeywords) override;
    void showBanner(const std::string& adUnitId, bool shouldShow) override;
    void destroyBanner(const std::string& adUnitId) override;
    void requestInterstitialAd(const std::string& adUnitId, const std::string& keywords,
                               const std::string& userDataKeywords) override;
    void showInterstitialAd(const std::string& adUnitId) override;
    void requestRewardedVideo(const std::string& adUnitId,
                              const RewardedVideoRequest& request) override;
    void showRewardedVideo(const std::string& adUnitId,
                           const std::optional<std::string>& customData) override;
    void dispatchEvents() override;

    // ---- settings ----
    /// Seconds from a banner's creation or an ad's request until it has loaded (usually 0.5).
    void setLoadDelay(double seconds) { loadDelay_ = seconds; }
    /// Seconds from initializeSdk until the initialised event is due (usually 0.25).
    void setInitDelay(double seconds) { initDelay_ = seconds; }
    /// Writes every call to the engine log; initialising at debug level switches it on.
    void setDebugLogging(bool on) { debugLogging_ = on; }
    /// From now on, calls of this operation ("createBanner", ...) are recorded and then
    /// throw std::runtime_error without any effect, as a failing network would.
    void failCallsNamed(std::string operation) { failing_.insert(std::move(operation)); }

    // ---- what a screen would show ----
    struct BannerView {
        std::string adUnitId;
        BannerPosition position = BannerPosition::TopLeft;
        MaxAdSize maxSize = MaxAdSize::Width320Height50;
        bool loaded = false;
        bool shown = true;  ///< what the last show / hide asked for; creating shows
        bool onScreen() const { return loaded && shown; }
    };
    enum class FullScreenKind { Interstitial, RewardedVideo };
    struct FullScreenView {
        FullScreenKind kind = FullScreenKind::Interstitial;
        std::string adUnitId;
        std::optional<std::string> customData;
    };

    /// The banner created for this identifier, if one exists.
    std::optional<BannerView> banner(const std::string& adUnitId) const;
    /// Banners on screen now, in creation order.
    std::vector<BannerView> visibleBanners() const;
    /// The full-screen ad the player is looking at, if any.
    const std::optional<FullScreenView>& fullScreen() const { return fullScreen_; }
    /// The player closes the full-screen ad.
    void closeFullScreen() { fullScreen_.reset(); }
    bool isInterstitialReady(const std::string& adUnitId) const;
    bool isRewardedVideoReady(const std::string& adUnitId) const;
    /// Every identifier adapters were loaded for, in call order.
    const std::vector<std::string>& pluginAdUnits() const { return pluginAdUnits_; }

    // ---- the recording ----
    struct Call {
        std::string name;
        /// Formatted: texts quoted, absent values as null, numbers and flags bare.
        std::vector<std::string> args;
        /// name(arg, arg, ...), e.g. createBanner("ban-1", top-left, 320x50, "", "").
        std::string text() const;
    };
    /// Every command received, oldest first (queries and dispatchEvents are not commands).
    const std::vector<Call>& calls() const { return calls_; }
    std::vector<std::string> callTexts() const;
    void clearCalls() { calls_.clear(); }

private:
    struct BannerState {
        BannerView view;
        double readyAt = 0.0;
        std::uint64_t order = 0;
    };
    struct PendingInit {
        std::string adUnitId;
        double dueAt = 0.0;
    };

    /// Records the call, logs it when debugging and throws when the operation fails.
    void record(std::string name, std::vector<std::string> args);
    void requestFullScreen(std::map<std::string, double>& ready, const std::string& adUnitId);
    bool takeReady(std::map<std::string, double>& ready, const std::string& adUnitId);
    bool isReady(const std::map<std::string, double>& ready, const std::string& adUnitId) const;
    void deliverInitialized(const std::string& adUnitId);

    Clock clock_;
    double loadDelay_ = kDefaultLoadDelay;
    double initDelay_ = kDefaultInitDelay;
    bool debugLogging_ = false;
    bool initialized_ = false;
    std::optional<PendingInit> pendingInit_;
    std::map<SubscriptionId, InitializedHandler> initHandlers_;
    SubscriptionId nextSubscription_ = 1;
    std::map<std::string, BannerState> banners_;
    std::uint64_t bannersCreated_ = 0;
    std::map<std::string, double> interstitialsReadyAt_;
    std::map<std::string, double> videosReadyAt_;
    std::optional<FullScreenView> fullScreen_;
    std::vector<std::string> pluginAdUnits_;
    std::set<std::string> failing_;
    std::vector<Call> calls_;
};

}  // namespace sdk::ads
