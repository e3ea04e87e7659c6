// Headless scripts: any text runs to its end, an expect failure or one script error
// naming its line; it never throws, crashes or runs without end.

#include <sstream>

#include "engine/headless/engine_host.h"
#include "engine/headless/script_runner.h"
#include "engine/platform/memory_store.h"
#include "fuzz/fuzz_support.h"
#include "vehicle/vehicle_assets.h"
#include "vehicle/vehicle_components.h"

namespace {

// Enough for every command to do its work, few enough to keep runs quick.
constexpr std::uint64_t kFramesPerLine = 30;

engine::HostOptions offlineDemo() {
    engine::HostOptions options;
    options.contentDir = HR_CONTENT_DIR;
    options.network = engine::NetworkReachability::NotReachable;
    return options;
}

struct Game {
    VehicleAssets assets;
    engine::EngineHost host{offlineDemo()};
    Game() {
        host.prepare([this](engine::EngineHost& h) {
            setUpVehicles(h.runtime(), h.options().contentDir, assets);
        });
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::quietLog();
    static Game game;
    engine::Runtime& rt = game.host.runtime();
    rt.time().setTimeScale(1.0f);
    rt.scenes().loadSceneNow("demo");
    std::ostringstream out;
    engine::MemoryStore store;  // a fresh saved game for each input
    engine::ScriptRunner runner(rt, store, out, 0.02);
    runner.setFrameLimit(kFramesPerLine);
    const int result = runner.run(fuzzing::asText(data, size), "fuzz.hrs");
    if (result < engine::ScriptRunner::Passed || result > engine::ScriptRunner::ScriptError)
        std::abort();
    fuzzing::forgetLog();
    return 0;
}
