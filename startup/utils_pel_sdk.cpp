/*
 * Forwards to the log and to the reachability and store objects the caller passes in, so the class
 * itself keeps only a debug switch and one key. Booleans are stored as the integers 1 and 0, and
 * the rating flag is such a boolean under the replaceable key.
 */
#include "startup/utils_pel_sdk.h"

#include "engine/core/log.h"
#include "engine/platform/reachability.h"
#include "engine/platform/store.h"

namespace PelAdSdk {

void UtilsPelSdk::Log(std::string_view msg) {
    if (isDebugOn) engine::Log::info(msg);
}

bool UtilsPelSdk::isInternetConnected(const engine::Reachability& reachability) {
    return reachability.current() != engine::NetworkReachability::NotReachable;
}

bool UtilsPelSdk::getBooleanValue(const engine::Store& store, std::string_view name) {
    return store.getInt(name) == 1;
}

void UtilsPelSdk::setBooleanValue(engine::Store& store, std::string_view name, bool value) {
    store.setInt(name, value ? 1 : 0);
}

std::string UtilsPelSdk::getStringValue(const engine::Store& store, std::string_view name) {
    return store.getString(name);
}

void UtilsPelSdk::setStringValue(engine::Store& store, std::string_view name,
                                 std::string_view value) {
    store.setString(name, value);
}

std::int32_t UtilsPelSdk::getIntValue(const engine::Store& store, std::string_view name) {
    return store.getInt(name);
}

void UtilsPelSdk::setIntValue(engine::Store& store, std::string_view name, std::int32_t value) {
    store.setInt(name, value);
}

std::string UtilsPelSdk::getAdID(const engine::Store& store, std::string_view adName) {
    return store.getString(adName);
}

void UtilsPelSdk::setAdID(engine::Store& store, std::string_view adName, std::string_view adID) {
    // Uses the same string storage as setStringValue, so a placement name equal to another
    // string's key overwrites that string.
    store.setString(adName, adID);
}

bool UtilsPelSdk::isRated(const engine::Store& store) {
    return getBooleanValue(store, appRateKey);
}

void UtilsPelSdk::setRating(engine::Store& store) {
    setBooleanValue(store, appRateKey, true);
}

void UtilsPelSdk::resetForTests() {
    // Both fields are process-wide, so a test's change would last into the next test unless undone
    // here; a rating already written to a store stays.
    isDebugOn = false;
    appRateKey = std::string(StoreKeys::kAppRated);
}

}  // namespace PelAdSdk
