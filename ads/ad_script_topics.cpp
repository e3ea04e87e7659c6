/*
 * Gives headless scripts a print topic for the calls the simulated ad network has received and a
 * command that sets its initialisation delay. The topic keeps its position in a PrintedCalls that
 * its handler holds through a shared pointer, while the delay goes straight to the network. Both
 * reach the network through simulatedNetwork, which fails the script call when another kind is
 * installed.
 */
#include "ads/ad_script_topics.h"

#include <limits>
#include <memory>

#include "engine/headless/script_extensions.h"
#include "sdk/ads/ad_sdk_instance.h"
#include "sdk/ads/simulated_ad_network.h"

namespace {

sdk::ads::SimulatedAdNetwork& simulatedNetwork(engine::ScriptCall& call) {
    auto* network = dynamic_cast<sdk::ads::SimulatedAdNetwork*>(&sdk::ads::AdSdkInstance::get());
    if (!network) call.fail("this run's ad network is not the simulated one");
    return *network;
}

/// Where the last `print ads` stopped, in the calls of one network.
struct PrintedCalls {
    // Kept for comparing addresses; it is not dereferenced.
    const sdk::ads::SimulatedAdNetwork* network = nullptr;
    std::size_t count = 0;
};

}  // namespace

void registerAdScriptTopics(engine::ScriptExtensions& extensions) {
    auto printed = std::make_shared<PrintedCalls>();
    extensions.addPrintTopic("ads", "print ads", [printed](engine::ScriptCall& call) {
        if (call.words().size() != 2) call.fail("usage: print ads");
        const sdk::ads::SimulatedAdNetwork& network = simulatedNetwork(call);
        const auto& calls = network.calls();
        // Another network, or a cleared record, starts from its first call.
        if (printed->network != &network || printed->count > calls.size()) *printed = {&network, 0};
        // With count at 3 and 5 calls on record, this prints calls[3] and calls[4].
        for (std::size_t i = printed->count; i < calls.size(); ++i)
            call.printLine("ad " + calls[i].text());
        printed->count = calls.size();
    });
    extensions.addCommand("ads", "ads init-delay SECONDS|never", [](engine::ScriptCall& call) {
        const auto& words = call.words();
        if (words.size() != 3 || words[1].text != "init-delay")
            call.fail("usage: ads init-delay SECONDS|never");
        const double seconds =
            words[2].text == "never" ? std::numeric_limits<double>::infinity() : call.number(2);
        // The infinity that stands for "never" passes this check, while -1 fails before the
        // network is touched.
        if (seconds < 0) call.fail("ads init-delay needs 0 or more seconds");
        simulatedNetwork(call).setInitDelay(seconds);
    });
}
