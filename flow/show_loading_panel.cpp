/*
 * Checks on each GUI pass whether a banner id is present, which it takes as the sign that the
 * configuration has arrived, and then makes one decision per process. That decision saves two
 * delay flags and shows either the download dialog or the loading panel. Both answers to the
 * dialog also lead to the loading panel, so its ad start-up is reached either way. Separately,
 * every update steps a fail-safe timer.
 */
#include "flow/show_loading_panel.h"

#include <exception>
#include <stdexcept>

#include "ads/mini_add_icon.h"
#include "ads/native_ad_scene.h"
#include "common/scene_names.h"
#include "common/startup_exits.h"
#include "common/store_keys.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/links.h"
#include "engine/platform/store.h"
#include "startup/ad_ids.h"

using PelAdSdk::AdIDs;

namespace {

/// The switch's value; an absent one is an error of the decision.
bool switchOn(const AdIDs::Text& value, const char* name) {
    // Throwing keeps a switch that has no value apart from one that is off: decide() stops there,
    // and onGUI() catches and logs it. Anything other than exactly "1", such as "true" or an empty
    // text, counts as off.
    if (!value) throw std::runtime_error(std::string(name) + " has no value");
    return *value == "1";
}

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace

void ShowLoadingPanel::update() {
    StartupExits::failSafeStep(*this, time, kFailSafeSeconds);
}

void ShowLoadingPanel::onGUI() {
    // Stands before the early return, so this check keeps running in the passes after the decision
    // has been taken.
    StartupExits::leaveWhenOffline(runtime());
    const AdIDs::Text& banner = AdIDs::_bannerAdUnitId;
    if (!banner || banner->empty() ||
        runtime().scenes().activeBuildIndex() != SceneNames::kStartupIndex || adsAlreadyShown)
        return;
    // Marked first: a decision that fails part-way is not tried again in this process.
    adsAlreadyShown = true;
    try {
        decide();
    } catch (const std::exception& e) {
        engine::Log::warning(std::string("ShowLoadingPanel: the loading panel stays hidden: ") +
                             e.what());
    }
}

void ShowLoadingPanel::decide() {
    auto* store = runtime().service<engine::Store>();
    if (!store) throw std::runtime_error("no saved game to store the delay flags in");
    // Each flag is stored as soon as its switch is read, so if the second switch has no value, the
    // first flag has already been written.
    store->setInt(
        StoreKeys::kEnableDelayForButtonsOnDialogs,
        switchOn(AdIDs::EnableDelayForbuttonsOnDialogs, "EnableDelayForbuttonsOnDialogs") ? 1 : 0);
    store->setInt(StoreKeys::kEnableDelayForLevelSelectionLoadingPanel,
                  switchOn(AdIDs::EnableDelayForLevelSelectionLoadingPanel,
                           "EnableDelayForLevelSelectionLoadingPanel")
                      ? 1
                      : 0);
    if (switchOn(AdIDs::ShowNewVersionDialog, "ShowNewVersionDialog")) {
        setActive(DownloadNewGameDialog, true);
    } else {
        setActive(DownloadNewGameDialog, false);
        showLoadingPanel();
    }
    // Comes last, so an exception earlier in the decision leaves the spinner showing.
    setActive(Spinner, false);
}

void ShowLoadingPanel::showLoadingPanel() {
    setActive(Loading_Panel_NativeAd, true);
    if (!Loading_Panel_NativeAd) return;
    if (auto* ads = Loading_Panel_NativeAd->getComponent<NativeAdScene>())
        ads->setEnabled(true);
    else
        engine::Log::warning("ShowLoadingPanel: " + Loading_Panel_NativeAd->path() +
                             " carries no NativeAdScene, so no ad start-up runs");
}

void ShowLoadingPanel::OpenNewGameStoreLink() {
    showLoadingPanel();
    openNewGameStoreLink();
    setActive(DownloadNewGameDialog, false);
}

void ShowLoadingPanel::CanceledNewGameStoreLink() {
    showLoadingPanel();
    setActive(DownloadNewGameDialog, false);
    // Compared directly, not through switchOn(); without a match, cancelling simply carries on to
    // the loading panel.
    if (AdIDs::ForceDownloadNewGameOnCancelButtonClick == "1") openNewGameStoreLink();
}

void ShowLoadingPanel::openNewGameStoreLink() {
    // An empty link (the icon has not built it yet) still goes to the opener.
    if (auto* links = runtime().service<engine::Links>())
        links->open(MiniADdIcon2_script::miniicon_url);
}

void ShowLoadingPanel::describe(engine::Visitor& v) {
    v.field("DownloadNewGameDialog", DownloadNewGameDialog);
    v.field("Loading_Panel_NativeAd", Loading_Panel_NativeAd);
    v.field("Spinner", Spinner);
    v.field("time", time);
    v.operation("OpenNewGameStoreLink", [this] { OpenNewGameStoreLink(); });
    v.operation("CanceledNewGameStoreLink", [this] { CanceledNewGameStoreLink(); });
}

void ShowLoadingPanel::resetForTests() {
    adsAlreadyShown = false;
}
