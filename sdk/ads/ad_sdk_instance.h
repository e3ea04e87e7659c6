#pragma once
// The process's one ad-mediation SDK. The app installs the network it runs
// against at start-up; tests install a fresh simulated network and read what
// it recorded. Main thread only.

#include <memory>

#include "sdk/ads/ad_sdk.h"

namespace sdk::ads {

class AdSdkInstance {
public:
    /// The installed SDK; a simulated network on the steady clock until one is installed.
    static AdSdk& get();
    /// Replaces the SDK; a null pointer puts the default back.
    static void install(std::shared_ptr<AdSdk> sdk);
    /// Puts a fresh default SDK in place (tests only).
    static void resetForTests();
};

}  // namespace sdk::ads
