// Loading generated scenes of 1,000, 10,000 and 100,000 objects, flat (every
// object a root) and nested (roots of ten: a root and nine children that name it
// as their parent). Goals: 10,000 nested within 1.5x of 10,000 flat, and 100,000
// within 12x of 10,000, so loading stays linear in objects. The "objects" counters
// are what each load made. The paired benchmarks load both sides of a goal in
// turn within each iteration, for a ratio that a busy machine does not skew.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/serialize/scene_loader.h"

namespace {

using namespace engine;

constexpr int kFamily = 10;  // a nested root and its nine children

enum class Layout { Flat, Nested };

/// One object entry with a placement, as level pieces have.
void appendObject(std::string& text, const std::string& name, const std::string* parent, int i) {
    if (text.back() == '}') text += ",";
    text += "{\"name\":\"" + name + "\"";
    if (parent) text += ",\"parent\":\"" + *parent + "\"";
    text += ",\"transform\":{\"position\":[" + std::to_string(i % 100) + ",0," +
            std::to_string(i / 100) + "],\"rotation\":[0," + std::to_string(i % 360) + ",0]}}";
}

std::string generatedScene(int objects, Layout layout) {
    std::string text = "{\"objects\":[";
    for (int i = 0; i < objects; ++i) {
        if (layout == Layout::Flat || i % kFamily == 0) {
            appendObject(text, "Piece" + std::to_string(i), nullptr, i);
        } else {
            const std::string parent = "Piece" + std::to_string(i - i % kFamily);
            appendObject(text, "Part" + std::to_string(i % kFamily), &parent, i);
        }
    }
    return text + "]}";
}

using Clock = std::chrono::steady_clock;

/// Loads `text` into a new scene; the time taken, or nothing when it did not load.
/// `loaded` is the number of objects made. Tearing the scene down is not timed.
std::optional<Clock::duration> timedLoad(const std::string& text, std::size_t& loaded) {
    Runtime runtime;
    auto scene = std::make_unique<Scene>("Generated", -1);
    const auto start = Clock::now();
    if (!SceneLoader::loadText(runtime, *scene, text, "generated")) return std::nullopt;
    const auto took = Clock::now() - start;
    loaded = scene->objects().size();
    return took;
}

void runLoad(benchmark::State& state, Layout layout) {
    const int objects = static_cast<int>(state.range(0));
    const std::string text = generatedScene(objects, layout);
    std::size_t loaded = 0;
    for (auto _ : state) {
        Runtime runtime;
        auto scene = std::make_unique<Scene>("Generated", -1);
        if (!SceneLoader::loadText(runtime, *scene, text, "generated")) {
            state.SkipWithError("the generated scene did not load");
            return;
        }
        loaded = scene->objects().size();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(loaded);
    state.counters["us_per_object"] = benchmark::Counter(
        static_cast<double>(loaded) * 1e-6,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LoadFlatScene(benchmark::State& state) {
    runLoad(state, Layout::Flat);
}
BENCHMARK(BM_LoadFlatScene)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LoadNestedScene(benchmark::State& state) {
    runLoad(state, Layout::Nested);
}
BENCHMARK(BM_LoadNestedScene)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

/// Two loads in turn within each iteration, `repeats` of the first for one of the
/// second, each timed on its own: slow changes in the machine's load fall on both
/// alike. Counters: milliseconds per load of each, and second over first.
void runPairedLoads(benchmark::State& state, const std::string& first, int repeats,
                    const std::string& second) {
    Clock::duration firstTime{};
    Clock::duration secondTime{};
    std::size_t firstObjects = 0;
    std::size_t secondObjects = 0;
    for (auto _ : state) {
        for (int i = 0; i < repeats; ++i) {
            const auto took = timedLoad(first, firstObjects);
            if (!took) return state.SkipWithError("the generated scene did not load");
            firstTime += *took;
        }
        const auto took = timedLoad(second, secondObjects);
        if (!took) return state.SkipWithError("the generated scene did not load");
        secondTime += *took;
    }
    const double n = static_cast<double>(state.iterations());
    const double firstMs =
        std::chrono::duration<double, std::milli>(firstTime).count() / (n * repeats);
    const double secondMs = std::chrono::duration<double, std::milli>(secondTime).count() / n;
    state.counters["first_ms"] = firstMs;
    state.counters["second_ms"] = secondMs;
    state.counters["ratio"] = firstMs > 0 ? secondMs / firstMs : 0.0;
    state.counters["first_objects"] = static_cast<double>(firstObjects);
    state.counters["second_objects"] = static_cast<double>(secondObjects);
}

/// 10,000 flat objects, then 10,000 nested ones.
void BM_PairedFlatThenNested10000(benchmark::State& state) {
    runPairedLoads(state, generatedScene(10000, Layout::Flat), 1,
                   generatedScene(10000, Layout::Nested));
}
BENCHMARK(BM_PairedFlatThenNested10000)->Unit(benchmark::kMillisecond);

/// Ten loads of 10,000 objects, then one of 100,000, in the layout range(0) names.
void BM_PairedTenThousandThenHundredThousand(benchmark::State& state) {
    const Layout layout = state.range(0) == 0 ? Layout::Flat : Layout::Nested;
    state.SetLabel(layout == Layout::Flat ? "flat" : "nested");
    runPairedLoads(state, generatedScene(10000, layout), 10, generatedScene(100000, layout));
}
// One iteration takes most of a second, so each run takes several for its ratio.
BENCHMARK(BM_PairedTenThousandThenHundredThousand)
    ->Arg(0)
    ->Arg(1)
    ->MinTime(3)
    ->Unit(benchmark::kMillisecond);

/// A run-time look-up by path in a loaded scene of 100,000 nested objects: the cost
/// must not grow with the scene.
void BM_FindByPathIn100000Objects(benchmark::State& state) {
    const std::string text = generatedScene(100000, Layout::Nested);
    Runtime runtime;
    Scene scene("Generated", -1);
    if (!SceneLoader::loadText(runtime, scene, text, "generated")) {
        state.SkipWithError("the generated scene did not load");
        return;
    }
    std::int64_t found = 0;
    int i = 0;
    for (auto _ : state) {
        const std::string path = "Piece" + std::to_string(i * kFamily) + "/Part9";
        found += scene.findByPath(path) != nullptr;
        i = (i + 7919) % (100000 / kFamily);
    }
    state.counters["found"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FindByPathIn100000Objects);

}  // namespace

BENCHMARK_MAIN();
