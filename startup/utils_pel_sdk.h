#pragma once
// The ad SDK's small utilities: its debug log, reachability, store accessors and
// the "has rated the game" flag.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/store_keys.h"

namespace engine {
class Reachability;
class Store;
}  // namespace engine

namespace PelAdSdk {

class UtilsPelSdk {
public:
    /// The SDK's debug lines reach the log only while this is on.
    static inline bool isDebugOn = false;
    /// The store key of the "has rated the game" flag.
    static inline std::string appRateKey{StoreKeys::kAppRated};

    /// Writes `msg` to the platform log when `isDebugOn`; otherwise nothing.
    static void Log(std::string_view msg);
    /// Reachable through a local network or through carrier data.
    static bool isInternetConnected(const engine::Reachability& reachability);

    /// True when the store integer `name` is exactly 1.
    static bool getBooleanValue(const engine::Store& store, std::string_view name);
    static void setBooleanValue(engine::Store& store, std::string_view name, bool value);
    static std::string getStringValue(const engine::Store& store, std::string_view name);
    static void setStringValue(engine::Store& store, std::string_view name, std::string_view value);
    static std::int32_t getIntValue(const engine::Store& store, std::string_view name);
    static void setIntValue(engine::Store& store, std::string_view name, std::int32_t value);
    /// A placement's identifier, stored under the placement's name.
    static std::string getAdID(const engine::Store& store, std::string_view adName);
    static void setAdID(engine::Store& store, std::string_view adName, std::string_view adID);

    static bool isRated(const engine::Store& store);
    static void setRating(engine::Store& store);

    static void resetForTests();
};

}  // namespace PelAdSdk
