// Cost of a stunt per frame: the truck's stunt sequence starts one routine in every
// frame of stage 0, so a long stunt keeps a few hundred routines waiting. Each iteration
// drives one 10-s stunt (game time, at the stunt's slowed clock) from its start zone to
// its end zone and on until the last routine has ended; its peer runs the same frames
// without a stunt.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "gameplay/cameras.h"
#include "gameplay/player_car.h"
#include "vehicle/vhx_camera.h"

namespace {

constexpr double kFrame = 0.02;
constexpr double kStuntGameSeconds = 10.0;

struct Stunt {
    engine::Runtime rt;
    PlayerCar* car = nullptr;
    engine::BoxCollider* startZone = nullptr;
    engine::BoxCollider* endZone = nullptr;

    Stunt() {
        engine::GameObject& camera = rt.createObject("VHXCamera");
        camera.addComponent<VHX_Camera>();
        camera.addComponent<SmoothFollow1>()->setEnabled(false);
        engine::GameObject& truck = rt.createObject("Truck");
        truck.setTag("Player");
        car = truck.addComponent<PlayerCar>();
        car->Player_Car_Camera = &camera;
        car->stunt_point_One = &point("One", {30, 10, 0});
        car->Stunt_Point_Two = &point("Two", {-30, 10, 0});
        car->Stunt_Point_Three = &point("Three", {0, 40, 30});
        startZone = zone("start_stunt");
        endZone = zone("End_stunt");
        rt.step(kFrame);
    }
    engine::GameObject& point(const char* name, engine::Vec3 at) {
        engine::GameObject& o = rt.createObject(name);
        o.transform().setPosition(at);
        return o;
    }
    engine::BoxCollider* zone(const char* tag) {
        engine::GameObject& o = rt.createObject(tag);
        o.setTag(tag);
        engine::ColliderDef trigger;
        trigger.isTrigger = true;
        return o.addComponent<engine::BoxCollider>(trigger);
    }
};

/// Runs one stunt (or the same frames without one); returns the frames and the most
/// routines waiting at once.
std::pair<long, std::size_t> runStunt(Stunt& s, bool stunt, double& seconds) {
    const auto begin = std::chrono::steady_clock::now();
    if (stunt) s.rt.deliverTrigger(s.car->gameObject(), *s.startZone, true);
    long frames = 0;
    std::size_t peak = 0;
    // At the slowed clock, 10 s of game time take this many frames.
    const long stuntFrames = static_cast<long>(kStuntGameSeconds / (kFrame * 0.3));
    for (; frames < stuntFrames; ++frames) {
        s.rt.step(kFrame);
        peak = std::max(peak, s.rt.routines().liveCount());
    }
    if (stunt) s.rt.deliverTrigger(s.car->gameObject(), *s.endZone, true);
    // The routines still pending end within 1.95 s of game time.
    for (long i = 0; i < 100; ++i, ++frames) s.rt.step(kFrame);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return {frames, peak};
}

void report(benchmark::State& state, bool stunt) {
    Stunt s;
    double seconds = 0.0;
    long frames = 0;
    std::size_t peak = 0;
    for (auto _ : state) {
        const auto [n, p] = runStunt(s, stunt, seconds);
        frames += n;
        peak = std::max(peak, p);
    }
    state.counters["us_per_frame"] = frames > 0 ? seconds * 1e6 / static_cast<double>(frames) : 0;
    state.counters["routines_waiting_peak"] = static_cast<double>(peak);
    state.counters["frames"] = static_cast<double>(frames);
}

void BM_StuntFrames(benchmark::State& state) {
    report(state, true);
}
BENCHMARK(BM_StuntFrames)->Unit(benchmark::kMillisecond);

void BM_DrivingFramesWithoutAStunt(benchmark::State& state) {
    report(state, false);
}
BENCHMARK(BM_DrivingFramesWithoutAStunt)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
