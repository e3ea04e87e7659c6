// The headless sandbox with its truck: how many times real time it runs parked,
// circling and at full gas (goal: 1,000x, the truck kept on the ground), and a
// driving truck among 10,000 static colliders against the same truck alone (goal:
// within 1.5x).
//
// Each iteration drives one episode of kEpisodeFrames fixed frames from the same
// settled start, so the figure does not depend on how long the benchmark runs (a
// truck at full gas would otherwise leave the road). The counters show the work:
// frames run, wheels on the ground per frame, static colliders in the world.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/runtime.h"
#include "engine/headless/engine_host.h"
#include "engine/physics/collider.h"
#include "engine/physics/wheel/wheel_collider.h"
#include "vehicle/vehicle_assets.h"
#include "vehicle/vehicle_components.h"

namespace {

constexpr double kFrameSeconds = 0.02;
constexpr int kSettleFrames = 150;
constexpr int kEpisodeFrames = 250;  // 5 s of driving
constexpr int kStaticColliders = 10000;
// The boxes stand in a grid on open grass beside the road, like posts of a level.
constexpr int kGridColumns = 100;
constexpr float kGridSpacing = 3.0f;
constexpr float kGridStartX = -190.0f;
constexpr float kGridStartZ = 400.0f;

struct Drive {
    float gas = 0.0f;
    float steer = 0.0f;
};

constexpr Drive kParked{};
constexpr Drive kCircling{0.3f, 1.0f};
constexpr Drive kFullGas{1.0f, 0.0f};
constexpr Drive kDriving{0.3f, 0.0f};

class Sandbox {
public:
    Sandbox(Drive drive, int staticColliders) : host_(options()) {
        host_.prepare([this](engine::EngineHost& h) {
            setUpVehicles(h.runtime(), h.options().contentDir, assets_);
        });
        host_.loadStartScene("sandbox");
        addStaticBoxes(staticColliders);
        host_.input().setAxis("Vertical", drive.gas);
        host_.input().setAxis("Horizontal", drive.steer);
        for (int i = 0; i < kSettleFrames; ++i) host_.runtime().step(kFrameSeconds);
        if (engine::GameObject* truck = host_.runtime().find("Truck")) collectWheels(*truck);
    }

    /// One frame; returns the wheels on the ground after it.
    int frame() {
        host_.runtime().step(kFrameSeconds);
        int grounded = 0;
        for (const engine::WheelCollider* w : wheels_) grounded += w->isGrounded() ? 1 : 0;
        return grounded;
    }

    std::size_t staticColliders() { return host_.physics().standaloneColliderCount(); }
    bool hasTruck() const { return !wheels_.empty(); }

private:
    static engine::HostOptions options() {
        engine::HostOptions o;
        o.contentDir = engine::defaultContentDir();
        return o;
    }

    void collectWheels(engine::GameObject& object) {
        for (const engine::WheelCollider* w : object.getComponents<engine::WheelCollider>())
            wheels_.push_back(w);
        for (engine::Transform* child : object.transform().children())
            collectWheels(child->gameObject());
    }

    void addStaticBoxes(int count) {
        for (int i = 0; i < count; ++i) {
            engine::GameObject& post = host_.runtime().createObject("Post");
            post.transform().setPosition(
                engine::Vec3(kGridStartX + kGridSpacing * (i % kGridColumns), 0.5f,
                             kGridStartZ + kGridSpacing * (i / kGridColumns)));
            post.addComponent<engine::BoxCollider>();
        }
    }

    VehicleAssets assets_;
    engine::EngineHost host_;
    std::vector<const engine::WheelCollider*> wheels_;
};

void runEpisodes(benchmark::State& state, Drive drive, int staticColliders) {
    double seconds = 0.0;
    std::int64_t frames = 0;
    std::int64_t grounded = 0;
    std::size_t colliders = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto sandbox = std::make_unique<Sandbox>(drive, staticColliders);
        if (!sandbox->hasTruck()) {
            state.SkipWithError("the sandbox has no truck with wheels");
            return;
        }
        colliders = sandbox->staticColliders();
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        for (int f = 0; f < kEpisodeFrames; ++f) grounded += sandbox->frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        frames += kEpisodeFrames;
        state.PauseTiming();
        sandbox.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["x_real_time"] = seconds > 0.0 ? frames * kFrameSeconds / seconds : 0.0;
    state.counters["us_per_frame"] = frames > 0 ? seconds * 1e6 / static_cast<double>(frames) : 0.0;
    state.counters["grounded_wheels"] =
        frames > 0 ? static_cast<double>(grounded) / static_cast<double>(frames) : 0.0;
    state.counters["static_colliders"] = static_cast<double>(colliders);
}

/// One episode of the truck alone and one among 10,000 static colliders in turn
/// within each iteration, each timed on its own: slow changes in the machine's
/// load fall on both alike. Counters: microseconds per frame of each, and their ratio.
void BM_PairedDrivingAloneThenAmong10000StaticColliders(benchmark::State& state) {
    double seconds[2] = {0.0, 0.0};
    std::int64_t grounded = 0;
    std::size_t colliders = 0;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            state.PauseTiming();
            auto sandbox = std::make_unique<Sandbox>(kDriving, side == 0 ? 0 : kStaticColliders);
            if (!sandbox->hasTruck()) {
                state.SkipWithError("the sandbox has no truck with wheels");
                return;
            }
            if (side == 1) colliders = sandbox->staticColliders();
            state.ResumeTiming();
            const auto begin = std::chrono::steady_clock::now();
            for (int f = 0; f < kEpisodeFrames; ++f) grounded += sandbox->frame();
            seconds[side] +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            state.PauseTiming();
            sandbox.reset();
            state.ResumeTiming();
        }
    }
    const double frames = static_cast<double>(state.iterations()) * kEpisodeFrames;
    state.counters["alone_us_per_frame"] = seconds[0] * 1e6 / frames;
    state.counters["among_us_per_frame"] = seconds[1] * 1e6 / frames;
    state.counters["ratio"] = seconds[0] > 0 ? seconds[1] / seconds[0] : 0.0;
    state.counters["grounded_wheels"] = static_cast<double>(grounded) / (2 * frames);
    state.counters["static_colliders"] = static_cast<double>(colliders);
}
BENCHMARK(BM_PairedDrivingAloneThenAmong10000StaticColliders)->Unit(benchmark::kMillisecond);

void BM_SandboxParked(benchmark::State& state) {
    runEpisodes(state, kParked, 0);
}
BENCHMARK(BM_SandboxParked)->Unit(benchmark::kMillisecond);

void BM_SandboxCircling(benchmark::State& state) {
    runEpisodes(state, kCircling, 0);
}
BENCHMARK(BM_SandboxCircling)->Unit(benchmark::kMillisecond);

void BM_SandboxFullGas(benchmark::State& state) {
    runEpisodes(state, kFullGas, 0);
}
BENCHMARK(BM_SandboxFullGas)->Unit(benchmark::kMillisecond);

void BM_SandboxDriving(benchmark::State& state) {
    runEpisodes(state, kDriving, 0);
}
BENCHMARK(BM_SandboxDriving)->Unit(benchmark::kMillisecond);

void BM_SandboxDrivingAmong10000StaticColliders(benchmark::State& state) {
    runEpisodes(state, kDriving, kStaticColliders);
}
BENCHMARK(BM_SandboxDrivingAmong10000StaticColliders)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
