/*
 * Lets headless scripts print the simulated ad network's recorded calls or compare them with an
 * expected list. Both commands hold the same AdCallReader through a shared pointer, and its
 * position moves on with each successful look. A call shown by print ads is therefore gone for a
 * later expect-ads.
 */
#include "ads/ad_script_commands.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/headless/script_extensions.h"
#include "sdk/ads/ad_sdk_instance.h"
#include "sdk/ads/simulated_ad_network.h"

namespace {

/// The calls recorded after the last look; a script run has one reader.
class AdCallReader {
public:
    std::vector<std::string> takeNew(engine::ScriptCall& call) {
        // The cast gives null when another kind of network is installed. net is dereferenced below
        // without a further check, so this relies on fail not returning.
        auto* net = dynamic_cast<sdk::ads::SimulatedAdNetwork*>(&sdk::ads::AdSdkInstance::get());
        if (!net) call.fail("this run has no simulated ad network");
        // A network installed since the last look starts from its beginning.
        if (net != network_) seen_ = 0;
        network_ = net;
        std::vector<std::string> all = net->callTexts();
        if (seen_ > all.size()) seen_ = 0;  // the recording was cleared
        std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
        // With 2 calls seen and 5 recorded, fresh holds the last 3 and seen_ becomes 5.
        seen_ = all.size();
        return fresh;
    }

private:
    const sdk::ads::SimulatedAdNetwork* network_ = nullptr;
    std::size_t seen_ = 0;
};

std::string joined(const std::vector<std::string>& calls) {
    if (calls.empty()) return "no call";
    std::string text;
    for (const std::string& c : calls) text += (text.empty() ? "" : ", ") + c;
    return text;
}

}  // namespace

void registerAdScriptCommands(engine::ScriptExtensions& extensions) {
    auto reader = std::make_shared<AdCallReader>();
    extensions.addPrintTopic("ads", "print ads", [reader](engine::ScriptCall& call) {
        if (call.words().size() != 2) call.fail("usage: print ads");
        for (const std::string& c : reader->takeNew(call)) call.printLine("ad " + c);
    });
    extensions.addCommand(
        "expect-ads", "expect-ads [\"CALL\" ...]", [reader](engine::ScriptCall& call) {
            std::vector<std::string> wanted;
            // Word 0 is the command itself; with nothing after it, wanted stays empty and matches
            // just an empty got.
            for (std::size_t i = 1; i < call.words().size(); ++i)
                wanted.push_back(call.words()[i].text);
            const std::vector<std::string> got = reader->takeNew(call);
            if (got != wanted)
                call.expectFailed("ad calls: got " + joined(got) + "; expected " + joined(wanted));
        });
}
