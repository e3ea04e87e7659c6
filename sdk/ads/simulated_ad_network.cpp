/*
 * Plays an ad network in memory, keeping the calls made to it as text and working out loading from
 * a clock. The calls that ask something of the network pass through record() before they change
 * any state, so one that is set to fail is still listed but has no further effect. Ads need no
 * timers: a request stores the time it will be ready, and queries compare that with clock_().
 * Initialisation completes only when dispatchEvents() runs at or after its due time. Interstitials
 * and videos have separate ready times but share one full-screen slot.
 */
#include "sdk/ads/simulated_ad_network.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"

namespace sdk::ads {

namespace {

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string optionalText(const std::optional<std::string>& text) {
    return text ? quoted(*text) : std::string("null");
}

std::string flag(bool on) {
    return on ? "true" : "false";
}

// The default stream format keeps six significant digits and drops trailing zeros: 99999.0 becomes
// "99999" and 52.123456 becomes "52.1235".
std::string number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The name argument is called to turn one item into text; two items give "[a, b]" and an empty
// list gives "[]".
template <class T, class Name>
std::string listOf(const std::vector<T>& items, Name name) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + name(items[i]);
    return out + "]";
}

std::string_view toString(SdkLogLevel level) {
    switch (level) {
        case SdkLogLevel::None:
            return "none";
        case SdkLogLevel::Info:
            return "info";
        case SdkLogLevel::Debug:
            return "debug";
    }
    return "none";
}

}  // namespace

// The start time is captured by value, so each clock counts seconds from its own creation, and
// changing the system time does not make it jump.
SimulatedAdNetwork::Clock SimulatedAdNetwork::steadyClock() {
    const auto start = std::chrono::steady_clock::now();
    return [start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
}

SimulatedAdNetwork::SimulatedAdNetwork(Clock clock) : clock_(std::move(clock)) {}

std::string SimulatedAdNetwork::Call::text() const {
    std::string out = name + "(";
    for (std::size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i];
    return out + ")";
}

std::vector<std::string> SimulatedAdNetwork::callTexts() const {
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const Call& call : calls_) out.push_back(call.text());
    return out;
}

void SimulatedAdNetwork::record(std::string name, std::vector<std::string> args) {
    calls_.push_back(Call{std::move(name), std::move(args)});
    // The parameters have been moved from, so the name and arguments are read back from the stored
    // entry from here on.
    const Call& call = calls_.back();
    if (debugLogging_) engine::Log::info("AdSdk " + call.text());
    if (failing_.count(call.name)) throw std::runtime_error("ad network failed: " + call.name);
}

// ---- start-up ----

void SimulatedAdNetwork::initializeSdk(const SdkConfiguration& configuration) {
    record("initializeSdk",
           {quoted(configuration.adUnitId), std::string(toString(configuration.logLevel)),
            listOf(configuration.mediatedNetworks,
                   [](const MediatedNetworkConfig& n) { return n.network; })});
    // A later configuration with a lower level leaves logging on.
    if (configuration.logLevel == SdkLogLevel::Debug) debugLogging_ = true;
    // A second initialisation, while one runs or after it finished, changes nothing.
    if (initialized_ || pendingInit_) return;
    // With the clock at 10 s and a delay of 2 s the event is due at 12 s, and goes out at the
    // first dispatchEvents() from then on.
    pendingInit_ = PendingInit{configuration.adUnitId, clock_() + initDelay_};
}

void SimulatedAdNetwork::loadPluginsForAdUnits(const std::vector<std::string>& adUnitIds) {
    record("loadPluginsForAdUnits", {listOf(adUnitIds, quoted)});
    // Identifiers add up over several calls, and repeated ones are kept.
    pluginAdUnits_.insert(pluginAdUnits_.end(), adUnitIds.begin(), adUnitIds.end());
}

AdSdk::SubscriptionId SimulatedAdNetwork::subscribeSdkInitialized(InitializedHandler handler) {
    record("subscribeSdkInitialized", {});
    // Ids rise with each subscription and the handlers are copied into a map ordered by id, so
    // they run in the order they subscribed.
    const SubscriptionId id = nextSubscription_++;
    initHandlers_.emplace(id, std::move(handler));
    return id;
}

void SimulatedAdNetwork::unsubscribeSdkInitialized(SubscriptionId id) {
    record("unsubscribeSdkInitialized", {number(static_cast<double>(id))});
    initHandlers_.erase(id);
}

void SimulatedAdNetwork::reportApplicationOpen(const std::optional<std::string>& storeId) {
    record("reportApplicationOpen", {optionalText(storeId)});
}

void SimulatedAdNetwork::dispatchEvents() {
    if (!pendingInit_ || clock_() < pendingInit_->dueAt) return;
    // The identifier is copied out because reset() destroys the pending entry. The state is
    // settled before the handlers run, so a handler that initialises again hits the early return
    // and queues no second event.
    const std::string adUnitId = pendingInit_->adUnitId;
    pendingInit_.reset();
    initialized_ = true;
    deliverInitialized(adUnitId);
}

void SimulatedAdNetwork::deliverInitialized(const std::string& adUnitId) {
    // A handler may subscribe or unsubscribe; those changes apply from the next event.
    const std::map<SubscriptionId, InitializedHandler> handlers = initHandlers_;
    for (const auto& [id, handler] : handlers) {
        // A standard exception from one handler is logged here, and the handlers after it still
        // get the event.
        try {
            handler(adUnitId);
        } catch (const std::exception& e) {
            engine::Log::error(std::string("AdSdk: an initialised handler failed: ") + e.what());
        }
    }
}

// ---- banners ----

void SimulatedAdNetwork::createBanner(const std::string& adUnitId, BannerPosition position,
                                      MaxAdSize maxSize, const std::string& keywords,
                                      const std::string& userDataKeywords) {
    record("createBanner", {quoted(adUnitId), std::string(toString(position)), toString(maxSize),
                            quoted(keywords), quoted(userDataKeywords)});
    BannerState state;
    state.view = BannerView{adUnitId, position, maxSize, false, true};
    state.readyAt = clock_() + loadDelay_;
    state.order = ++bannersCreated_;
    // Creating a banner again under the same identifier replaces the old one: its load starts over
    // and it moves to the end of the creation order.
    banners_[adUnitId] = state;
}

void SimulatedAdNetwork::showBanner(const std::string& adUnitId, bool shouldShow) {
    record("showBanner", {quoted(adUnitId), flag(shouldShow)});
    auto it = banners_.find(adUnitId);
    // This sets only the wish to be shown. Hiding keeps the banner and its load time, showing does
    // not speed the load up, and an unknown identifier is ignored.
    if (it != banners_.end()) it->second.view.shown = shouldShow;
}

void SimulatedAdNetwork::destroyBanner(const std::string& adUnitId) {
    record("destroyBanner", {quoted(adUnitId)});
    banners_.erase(adUnitId);
}

std::optional<SimulatedAdNetwork::BannerView> SimulatedAdNetwork::banner(
    const std::string& adUnitId) const {
    auto it = banners_.find(adUnitId);
    if (it == banners_.end()) return std::nullopt;
    BannerView view = it->second.view;
    // Worked out on the returned copy at each query; the stored view's flag is not updated, so
    // read the loaded state through banner(). A banner created at 3 s with a delay of 2 s counts
    // as loaded from exactly 5 s.
    view.loaded = clock_() >= it->second.readyAt;
    return view;
}

std::vector<SimulatedAdNetwork::BannerView> SimulatedAdNetwork::visibleBanners() const {
    // The banners are stored by identifier, so their creation order has to be restored by sorting.
    // Pointers spare copying the states, and hold because nothing here alters banners_.
    std::vector<const BannerState*> byOrder;
    for (const auto& [id, state] : banners_) byOrder.push_back(&state);
    std::sort(byOrder.begin(), byOrder.end(),
              [](const BannerState* a, const BannerState* b) { return a->order < b->order; });
    std::vector<BannerView> out;
    for (const BannerState* state : byOrder) {
        // The optional is filled here, since createBanner() stores each state under its own view's
        // identifier.
        BannerView view = *banner(state->view.adUnitId);
        if (view.onScreen()) out.push_back(view);
    }
    return out;
}

// ---- full-screen ads ----

void SimulatedAdNetwork::requestFullScreen(std::map<std::string, double>& ready,
                                           const std::string& adUnitId) {
    // A request while one is loading or loaded keeps the earlier one.
    ready.emplace(adUnitId, clock_() + loadDelay_);
}

// An identifier that was never requested, or whose ad has been used up, has no entry and is not
// ready.
bool SimulatedAdNetwork::isReady(const std::map<std::string, double>& ready,
                                 const std::string& adUnitId) const {
    auto it = ready.find(adUnitId);
    return it != ready.end() && clock_() >= it->second;
}

// A refused show leaves the entry in place, so the loaded ad can be shown later. After a
// successful one the entry is gone, and the identifier needs a new request and a full load delay.
bool SimulatedAdNetwork::takeReady(std::map<std::string, double>& ready,
                                   const std::string& adUnitId) {
    // One full-screen ad at a time, and a shown ad is used up.
    if (fullScreen_ || !isReady(ready, adUnitId)) return false;
    ready.erase(adUnitId);
    return true;
}

void SimulatedAdNetwork::requestInterstitialAd(const std::string& adUnitId,
                                               const std::string& keywords,
                                               const std::string& userDataKeywords) {
    record("requestInterstitialAd", {quoted(adUnitId), quoted(keywords), quoted(userDataKeywords)});
    requestFullScreen(interstitialsReadyAt_, adUnitId);
}

void SimulatedAdNetwork::showInterstitialAd(const std::string& adUnitId) {
    record("showInterstitialAd", {quoted(adUnitId)});
    // A show that comes too early or while another ad fills the screen is recorded but not queued
    // for later.
    if (takeReady(interstitialsReadyAt_, adUnitId))
        fullScreen_ = FullScreenView{FullScreenKind::Interstitial, adUnitId, std::nullopt};
}

void SimulatedAdNetwork::requestRewardedVideo(const std::string& adUnitId,
                                              const RewardedVideoRequest& request) {
    // Only the network names of the mediation settings are recorded, not their values. An absent
    // option is written as null without quotes, which tells it apart from an empty text.
    record("requestRewardedVideo",
           {quoted(adUnitId),
            listOf(request.mediationSettings, [](const MediationSetting& s) { return s.network; }),
            optionalText(request.keywords), optionalText(request.userDataKeywords),
            number(request.latitude), number(request.longitude), optionalText(request.customerId)});
    requestFullScreen(videosReadyAt_, adUnitId);
}

void SimulatedAdNetwork::showRewardedVideo(const std::string& adUnitId,
                                           const std::optional<std::string>& customData) {
    record("showRewardedVideo", {quoted(adUnitId), optionalText(customData)});
    if (takeReady(videosReadyAt_, adUnitId))
        fullScreen_ = FullScreenView{FullScreenKind::RewardedVideo, adUnitId, customData};
}

// Asking does not use the ad up. The answer can be true while another ad fills the screen, when a
// show would still be refused.
bool SimulatedAdNetwork::isInterstitialReady(const std::string& adUnitId) const {
    return isReady(interstitialsReadyAt_, adUnitId);
}

bool SimulatedAdNetwork::isRewardedVideoReady(const std::string& adUnitId) const {
    return isReady(videosReadyAt_, adUnitId);
}

}  // namespace sdk::ads
