#pragma once
// Whether the device can reach the network, and how.

#include <optional>
#include <string_view>

namespace engine {

enum class NetworkReachability {
    NotReachable,
    ReachableViaLocalAreaNetwork,
    ReachableViaCarrierDataNetwork
};

class Reachability {
public:
    /// The forced value when one is set, else what the network interfaces say: any
    /// non-loopback interface that is up and has an address counts as a local network.
    NetworkReachability current() const;
    /// Forces a value (tests, demos, `--network`); nullopt goes back to the interfaces.
    void setOverride(std::optional<NetworkReachability> forced) { forced_ = forced; }

private:
    std::optional<NetworkReachability> forced_;
};

/// "offline", "lan" or "carrier"; nullopt for anything else.
std::optional<NetworkReachability> parseNetworkReachability(std::string_view text);

}  // namespace engine
