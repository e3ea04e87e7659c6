// Cost of the frame loop per behaviour call: 1,000 objects with one behaviour
// each, with and without routines that wait and resume every frame.

#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/runtime.h"

namespace {

using namespace engine;

constexpr int kObjects = 1000;
// Each behaviour receives fixedUpdate, update, lateUpdate and one onGUI per frame
// of one fixed step.
constexpr int kHooksPerFrame = 4;

/// Runs frames for the benchmark and reports wall nanoseconds per behaviour call.
void runFrames(benchmark::State& state, Runtime& rt, int callsPerFrame) {
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) rt.step(0.02);
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - begin;
    const double calls = static_cast<double>(state.iterations()) * callsPerFrame;
    state.counters["ns_per_call"] = calls > 0 ? elapsed.count() / calls : 0.0;
}

class Counter : public Behaviour {
    HR_COMPONENT(Counter)
    long calls = 0;
    void fixedUpdate() override { ++calls; }
    void update() override { ++calls; }
    void lateUpdate() override { ++calls; }
    void onGUI() override { ++calls; }
};

class Waiter : public Behaviour {
    HR_COMPONENT(Waiter)
    long resumes = 0;
    bool realTime = false;
    void start() override { startRoutine(realTime ? loopReal() : loopNextFrame(), "loop"); }

    Routine loopNextFrame() {
        for (;;) {
            co_await nextFrame();
            ++resumes;
        }
    }
    Routine loopReal() {
        for (;;) {
            co_await waitSeconds(0.0f);
            ++resumes;
        }
    }
};

void BM_BehaviourCalls(benchmark::State& state) {
    Runtime rt;
    for (int i = 0; i < kObjects; ++i) rt.createObject("o").addComponent<Counter>();
    rt.step(0.02);
    runFrames(state, rt, kObjects * kHooksPerFrame);
}
BENCHMARK(BM_BehaviourCalls);

void BM_RoutineResumes(benchmark::State& state) {
    Runtime rt;
    for (int i = 0; i < kObjects; ++i) {
        auto* w = rt.createObject("o").addComponent<Waiter>();
        w->realTime = (i % 2) == 1;  // half wait a frame, half a zero-length timed wait
    }
    rt.step(0.02);
    // Each object: four empty hook calls and one routine resume per frame.
    runFrames(state, rt, kObjects * (kHooksPerFrame + 1));
}
BENCHMARK(BM_RoutineResumes);

}  // namespace

BENCHMARK_MAIN();
