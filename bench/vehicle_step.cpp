// One fixed step of the sandbox truck (controller, four wheels, Bullet step)
// against a bare Bullet step of the same world with the truck as a plain box
// body (its controller and wheels switched off, resting on its chassis box),
// and the truck's step with the stability helpers, anti-roll and ESP switched
// off, which shows what those cost.

#include <benchmark/benchmark.h>

#include "engine/headless/engine_host.h"
#include "engine/physics/wheel/wheel_collider.h"
#include "vehicle/car_controller.h"
#include "vehicle/vehicle_assets.h"
#include "vehicle/vehicle_components.h"
#include "vehicle/wheel_collider.h"

namespace {

struct Sandbox {
    VehicleAssets assets;
    engine::EngineHost host{options()};

    static engine::HostOptions options() {
        engine::HostOptions o;
        o.contentDir = engine::defaultContentDir();
        return o;
    }

    enum class Truck { Full, WithoutHelpers, BareBox };

    explicit Sandbox(Truck kind) {
        const bool bareBox = kind == Truck::BareBox;
        host.prepare([this](engine::EngineHost& h) {
            setUpVehicles(h.runtime(), h.options().contentDir, assets);
        });
        host.loadStartScene("sandbox");
        engine::GameObject* truck = host.runtime().find("Truck");
        if (bareBox) {
            truck->getComponent<VHX_CarControllerV3>()->setEnabled(false);
            for (engine::Transform* w : truck->transform().children()) {
                for (auto* b : w->gameObject().getComponents<engine::Behaviour>()) {
                    if (dynamic_cast<VHX_WheelCollider*>(b) ||
                        dynamic_cast<engine::WheelCollider*>(b))
                        b->setEnabled(false);
                }
            }
        }
        host.input().setAxis("Vertical", bareBox ? 0.0f : 0.3f);
        for (int i = 0; i < 150; ++i) host.runtime().step(0.02);  // settled, and moving
        if (kind == Truck::WithoutHelpers) {
            // After the truck has woken, so its behaviour preset cannot raise them again.
            auto* controller = truck->getComponent<VHX_CarControllerV3>();
            controller->steeringHelper = false;
            controller->tractionHelper = false;
            controller->ESP = false;
            controller->antiRollFrontHorizontal = 0.0f;
            controller->antiRollRearHorizontal = 0.0f;
            controller->antiRollVertical = 0.0f;
        }
    }
};

void BM_TruckStep(benchmark::State& state) {
    Sandbox s(Sandbox::Truck::Full);
    for (auto _ : state) s.host.runtime().step(0.02);
}
BENCHMARK(BM_TruckStep)->Unit(benchmark::kMicrosecond);

void BM_TruckStepWithoutHelpers(benchmark::State& state) {
    Sandbox s(Sandbox::Truck::WithoutHelpers);
    for (auto _ : state) s.host.runtime().step(0.02);
}
BENCHMARK(BM_TruckStepWithoutHelpers)->Unit(benchmark::kMicrosecond);

void BM_BareBoxStep(benchmark::State& state) {
    Sandbox s(Sandbox::Truck::BareBox);
    for (auto _ : state) s.host.runtime().step(0.02);
}
BENCHMARK(BM_BareBoxStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
