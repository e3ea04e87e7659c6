/*
 * Takes the game's settings, starts the request for the remote configuration and applies whichever
 * copy arrives, all in class-wide state. setConfig comes first, as it decides whether ads are
 * halted and names the package; the request's outcome then comes back through init. Remote text
 * goes straight to setDataObj, while a failure loads the fallback copy and passes it the same way.
 * From there the text is parsed and ClientConfigReader fills the fields. The first text accepted
 * by setDataObj blocks later ones.
 */
#include "startup/morrow_ads.h"

#include <exception>
#include <utility>

#include "common/store_keys.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform_files.h"
#include "engine/platform/reachability.h"
#include "engine/platform/store.h"
#include "startup/ad_ids.h"
#include "startup/client/iuser_in_icentivized_callback.h"
#include "startup/client/network_handler.h"
#include "startup/client/sdk_services.h"
#include "startup/client_config_reader.h"
#include "startup/game_start_script.h"
#include "startup/utils_pel_sdk.h"

namespace PelAdSdk {

namespace {

constexpr std::size_t kShortestScrambled = 5;

}  // namespace

// Without a connection only the orientation, the halt flag and the debug flag are set: no request
// starts, and the package and application names keep their earlier values.
void MorrowAds::setConfig(const engine::Runtime& engine, bool debugMode, std::string mpackageName,
                          std::string AppName, std::string AppBundleVersion,
                          const std::shared_ptr<NetworkHandler>& networkHandObj,
                          std::int32_t screen_Orientation) {
    Current_ScreenOrientation = screen_Orientation;
    HaltEverything = !UtilsPelSdk::isInternetConnected(
        requireService<engine::Reachability>(engine, "MorrowAds.setConfig"));
    UtilsPelSdk::isDebugOn = debugMode;
    if (HaltEverything) {
        engine::Log::info("PEL SDK::Internet not Available. Dont Expect any ads.");
        return;
    }
    packageName = std::move(mpackageName);
    // packageName must be set by now: if the request fails, readDataLocally looks the fallback up
    // under that name.
    if (networkHandObj) networkHandObj->Package(*packageName);
    AdIDs::AppName = std::move(AppName);
    AdIDs::AppBundleID = std::move(AppBundleVersion);
}

// No data means the request failed. The initialised flag is also set when ads are halted or no
// fallback exists, and GameStartScript::start then skips reading its local copy.
void MorrowAds::init(const engine::Runtime& engine, std::optional<std::string> data) {
    if (!HaltEverything) {
        if (data) {
            // Set before the text is handed on, because ParseJson uses it as the label in error
            // messages.
            dataSource_ = "the remote copy " + GameStartScript::xmlURL;
            setDataObj(engine, std::move(*data));
        } else {
            readDataLocally(engine);
        }
    }
    morrowAdsSdk_initialized = true;
}

void MorrowAds::setDataObj(const engine::Runtime& engine, std::string obj) {
    if (HaltEverything) return;
    UtilsPelSdk::Log("Setting Data for Parsing.");
    if (isDataRead) {
        UtilsPelSdk::Log("Data Already Set...");
        return;
    }
    dataObj = std::move(obj);
    // Raised before the parse, so a document that throws there still counts as read and a later
    // call only logs.
    isDataRead = true;
    ParseJson(engine);
    UtilsPelSdk::Log("Successfully Read::::");
}

void MorrowAds::readDataLocally(const engine::Runtime& engine) {
    if (isDataRead) {
        UtilsPelSdk::Log("Data Already Set");
        return;
    }
    UtilsPelSdk::Log("Error reading file from network: REading Locally");
    const auto& files = requireService<engine::PlatformFiles>(engine, "MorrowAds.readDataLocally");
    const std::optional<std::string> text =
        packageName ? files.loadTextResource(*packageName) : std::nullopt;
    // A missing or empty fallback leaves isDataRead false, so data that comes later is still
    // accepted.
    if (!text || text->empty()) return;
    dataSource_ = "the fallback copy " + *packageName;
    try {
        setDataObj(engine, *text);
    } catch (const std::exception& e) {
        // A broken fallback ends the fallback only; what it set before the fault stays.
        engine::Log::error(std::string("MorrowAds.readDataLocally: ") + e.what());
    }
}

void MorrowAds::ParseJson(const engine::Runtime& engine) {
    // The assignment happens only once parse has returned; if it throws, xmlObj keeps the previous
    // document and getIDs is not reached.
    xmlObj = ConfigDocument::parse(dataObj.value_or(""), DoctypeRule::IgnoreDefinitions,
                                   dataSource_.empty() ? "the configuration" : dataSource_);
    getIDs(engine);
}

// Goes round setDataObj: neither HaltEverything nor isDataRead is consulted or changed, so this
// text is applied even after another has been read.
void MorrowAds::temp_parsingxml(const engine::Runtime& engine, std::string obj) {
    dataObj = std::move(obj);
    dataSource_ = "the configuration given to temp_parsingxml";
    ParseJson(engine);
}

void MorrowAds::getIDs(const engine::Runtime& engine) {
    if (!xmlObj) return;
    ClientConfigReader::read(*xmlObj, requireService<engine::Store>(engine, "MorrowAds.getIDs"));
}

void MorrowAds::InitializeAllAdNetworks(engine::Store& store) {
    // Only a value some record has given is stored: with none, the entry the saved
    // game already holds stays as it was.
    if (AdIDs::StartAppID) store.setString(StoreKeys::kStartAppId, *AdIDs::StartAppID);
}

// The order matters: the client reader pairs these fields by index with kPackageAttributes and
// with the slots of arrpackages.
std::array<std::string*, MorrowAds::kPackageSlots> MorrowAds::packageFields() {
    return {&PackageA, &PackageB, &PackageC, &PackageD, &PackageE};
}

// Swaps neighbouring characters after the first, so applying it twice gives the input back.
// "acbed" (5, odd) swaps positions 1-2 and 3-4 and gives "abcde"; "acbedf" (6, even) also leaves
// its last character alone and gives "abcdef". Fewer than five characters give the empty text.
std::string MorrowAds::decryptID(std::string_view val) {
    // Identifiers are ASCII, so characters are bytes here.
    if (val.size() < kShortestScrambled) {
        UtilsPelSdk::Log("Unable to Decrypt ID. Please verify the Encrypted IDs.");
        return "";
    }
    std::string result(val);
    // The swapped middle runs from the second character to the last (odd length)
    // or to the one before the last (even length); either way its length is even.
    const std::size_t middleEnd = val.size() % 2 == 0 ? val.size() - 1 : val.size();
    for (std::size_t i = 1; i < middleEnd; i += 2) std::swap(result[i], result[i + 1]);
    return result;
}

void MorrowAds::VideoAdRewardedEvent(std::int32_t /*amount*/) {
    if (!callbackObj) {
        UtilsPelSdk::Log("CallbackObj is Null..User will not be rewarded.");
        return;
    }
    // The callback stays set afterwards, so a further event calls it again.
    callbackObj->incentivizeUsers();
    UtilsPelSdk::Log("The Video was successfully shown. User shall be rewarded.");
}

// The slots are filled as a record's last step, after "xmlURL". A record that stops earlier leaves
// them as they were, even if the package fields have already changed; with several records the
// last complete one wins.
std::optional<std::string> MorrowAds::getaddsurlpackage() {
    return arrpackages[0];
}
std::optional<std::string> MorrowAds::getaddsurlpackage2() {
    return arrpackages[1];
}
std::optional<std::string> MorrowAds::getaddsurlpackage3() {
    return arrpackages[2];
}
std::optional<std::string> MorrowAds::getaddsurlpackage4() {
    return arrpackages[3];
}
std::optional<std::string> MorrowAds::getaddsurlpackage5() {
    return arrpackages[4];
}

// Restores this class's own state only; the AdIDs fields and UtilsPelSdk::isDebugOn keep their
// values. Back-filling returns to on and the orientation to 1, not to zero values.
void MorrowAds::resetForTests() {
    packageName.reset();
    dataObj.reset();
    isDataRead = false;
    xmlObj.reset();
    HaltEverything = false;
    morrowAdsSdk_initialized = false;
    Current_ScreenOrientation = 1;
    isBackFilledEnabled = true;
    CrossPromoPackages.reset();
    for (std::string* package : packageFields()) package->clear();
    arrpackages = {};
    xmlURL.clear();
    callbackObj = nullptr;
    dataSource_.clear();
}

}  // namespace PelAdSdk
