/*
 * Answers with the forced value when one is set, else with a new scan of the system's interfaces
 * on each call. The scan never yields the carrier value, which can only come from an override.
 */
#include "engine/platform/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace engine {

namespace {

NetworkReachability fromInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (const ifaddrs* i = list; i && !up; i = i->ifa_next) {
        // An interface without an address can have a null pointer here, so this comes before the
        // family is read.
        if (!i->ifa_addr) continue;
        const int family = i->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = i->ifa_flags;
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    // The loop ends through `up` instead of returning, so the list is freed on a match as well.
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork
              : NetworkReachability::NotReachable;
}

}  // namespace

NetworkReachability Reachability::current() const {
    return forced_ ? *forced_ : fromInterfaces();
}

std::optional<NetworkReachability> parseNetworkReachability(std::string_view text) {
    if (text == "offline") return NetworkReachability::NotReachable;
    if (text == "lan") return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (text == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
    return std::nullopt;
}

}  // namespace engine
