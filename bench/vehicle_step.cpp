// One fixed step of the sandbox world with the truck in four states, each judged
// against the same world with the truck as a plain box resting on the ground:
//   BM_TruckDriving      the truck circling on the open field at 40 km/h, every wheel on
//                        the ground the whole run (a ring, so the figure does not depend
//                        on how long the benchmark runs; grounded_share shows it);
//   BM_TruckParked       the truck standing still with its handbrake on;
//   BM_RestingBox        the baseline: controller and wheels off, the box on the ground;
//   BM_BulletRaycastVehicle  Bullet's own ray-cast vehicle, four wheels, circling the same
//                        field on the same body in the same world: the peer.
// The console output ends with each case's median step over the resting box's.
//
// The peer reaches into the world's Bullet objects, which nothing but the physics
// layer and this measurement does.

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "engine/headless/engine_host.h"
#include "engine/physics/detail/bullet_state.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel/wheel_collider.h"
#include "vehicle/car_controller.h"
#include "vehicle/vehicle_assets.h"
#include "vehicle/vehicle_components.h"
#include "vehicle/wheel_collider.h"

namespace {

constexpr double kStep = 0.02;
// Open grass, clear of the road, the ice and the slope.
const engine::Vec3 kField(-130.0f, 0.0f, 100.0f);
constexpr float kCircleKmh = 40.0f;
constexpr float kCircleSteer = 0.3f;
// Steps before timing starts: the truck settles and reaches its circle.
constexpr int kWarmUpSteps = 750;

enum class Case { Driving, Parked, RestingBox, BulletVehicle };

/// Bullet's default ray caster answers only rigid bodies; the sandbox's ground is static
/// colliders, which the vehicle must see as Bullet's fixed body. The chassis is passed through.
class GroundRaycaster final : public btVehicleRaycaster {
public:
    GroundRaycaster(btDiscreteDynamicsWorld& world, const btRigidBody& chassis)
        : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        struct NotChassis : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* chassis;
            NotChassis(const btVector3& a, const btVector3& b, const btCollisionObject* c)
                : ClosestRayResultCallback(a, b), chassis(c) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return proxy->m_clientObject != chassis &&
                       ClosestRayResultCallback::needsCollision(proxy);
            }
        } cb(from, to, &chassis_);
        world_.rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        btRigidBody* body = const_cast<btRigidBody*>(btRigidBody::upcast(cb.m_collisionObject));
        return body ? body : &btTypedConstraint::getFixedBody();
    }

private:
    btDiscreteDynamicsWorld& world_;
    const btRigidBody& chassis_;
};

/// Bullet's ray-cast vehicle on the truck's body, with the sandbox truck's wheels.
struct BulletVehicle {
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<GroundRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btDiscreteDynamicsWorld* world = nullptr;

    BulletVehicle(engine::PhysicsWorld& physics, engine::Rigidbody& body) {
        world = &physics.state().world;
        btRigidBody& chassis = *body.physicsState()->body;
        chassis.setActivationState(DISABLE_DEACTIVATION);
        tuning.m_suspensionStiffness = 20.0f;  // per kg of the body: about the truck's springs
        tuning.m_suspensionCompression = 4.4f;
        tuning.m_suspensionDamping = 2.3f;
        tuning.m_maxSuspensionTravelCm = 30.0f;
        tuning.m_frictionSlip = 1.0f;
        tuning.m_maxSuspensionForce = 1e5f;
        raycaster = std::make_unique<GroundRaycaster>(*world, chassis);
        vehicle = std::make_unique<btRaycastVehicle>(tuning, &chassis, raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2);
        // The body's frame is centred on its centre of mass.
        const engine::Vec3 com = body.centerOfMass();
        const float corners[4][2] = {{-1.0f, 1.7f}, {1.0f, 1.7f}, {-1.0f, -1.6f}, {1.0f, -1.6f}};
        for (int i = 0; i < 4; ++i) {
            const btVector3 at(corners[i][0] - com.x, -com.y, corners[i][1] - com.z);
            vehicle->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.5f, tuning,
                              i < 2);
        }
        world->addAction(vehicle.get());
    }
    ~BulletVehicle() { world->removeAction(vehicle.get()); }

    /// Holds the circle: gas on the rear wheels to the speed, a fixed steer in front.
    void drive() {
        const float kmh = static_cast<float>(vehicle->getCurrentSpeedKmHour());
        const float gas = engine::clampf((kCircleKmh - kmh) / 5.0f, 0.0f, 1.0f);
        for (int i = 2; i < 4; ++i) vehicle->applyEngineForce(gas * 3000.0f, i);
        for (int i = 0; i < 2; ++i) vehicle->setSteeringValue(kCircleSteer * 0.6f, i);
    }
    int grounded() const {
        int n = 0;
        for (int i = 0; i < vehicle->getNumWheels(); ++i)
            n += vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
        return n;
    }
};

struct Sandbox {
    VehicleAssets assets;
    engine::EngineHost host{options()};
    engine::GameObject* truck = nullptr;
    VHX_CarControllerV3* car = nullptr;
    std::unique_ptr<BulletVehicle> peer;
    Case kind;

    static engine::HostOptions options() {
        engine::HostOptions o;
        o.contentDir = engine::defaultContentDir();
        return o;
    }

    explicit Sandbox(Case c) : kind(c) {
        host.prepare([this](engine::EngineHost& h) {
            setUpVehicles(h.runtime(), h.options().contentDir, assets);
        });
        host.loadStartScene("sandbox");
        truck = host.runtime().find("Truck");
        car = truck->getComponent<VHX_CarControllerV3>();
        const engine::Vec3 ride = truck->transform().position();
        truck->transform().setPosition(kField + engine::Vec3(0.0f, ride.y, 0.0f));
        if (kind == Case::RestingBox || kind == Case::BulletVehicle) switchOffTruck();
        if (kind == Case::BulletVehicle) {
            host.runtime().step(kStep);  // the body joins the world
            peer = std::make_unique<BulletVehicle>(host.physics(),
                                                   *truck->getComponent<engine::Rigidbody>());
        }
        if (kind == Case::Parked) host.input().setKey(engine::KeyCode::Space, true);
        for (int i = 0; i < kWarmUpSteps; ++i) step();
    }

    void switchOffTruck() {
        car->setEnabled(false);
        for (engine::Transform* w : truck->transform().children()) {
            for (auto* b : w->gameObject().getComponents<engine::Behaviour>()) {
                if (dynamic_cast<VHX_WheelCollider*>(b) || dynamic_cast<engine::WheelCollider*>(b))
                    b->setEnabled(false);
            }
        }
    }

    /// One frame of one physics step, with the driver holding the circle.
    void step() {
        if (kind == Case::Driving) {
            host.input().setAxis("Vertical",
                                 engine::clampf((kCircleKmh - car->speed) / 5.0f, 0.0f, 1.0f));
            host.input().setAxis("Horizontal", kCircleSteer);
        }
        if (peer) peer->drive();
        host.runtime().step(kStep);
    }

    int grounded() const {
        if (peer) return peer->grounded();
        int n = 0;
        for (const auto& w : {car->FrontLeftWheelCollider, car->FrontRightWheelCollider,
                              car->RearLeftWheelCollider, car->RearRightWheelCollider}) {
            const VHX_WheelCollider* v = w.get();
            n += v && v->wheelCollider() && v->wheelCollider()->isGrounded() ? 1 : 0;
        }
        return n;
    }
};

void run(benchmark::State& state, Case kind) {
    Sandbox s(kind);
    long wheelSteps = 0;
    for (auto _ : state) {
        s.step();
        if (kind != Case::RestingBox) wheelSteps += s.grounded();
    }
    if (kind != Case::RestingBox)
        state.counters["grounded_share"] =
            static_cast<double>(wheelSteps) / (4.0 * static_cast<double>(state.iterations()));
    state.counters["speed_kmh"] =
        kind == Case::BulletVehicle ? s.peer->vehicle->getCurrentSpeedKmHour() : s.car->speed;
}

void BM_TruckDriving(benchmark::State& state) {
    run(state, Case::Driving);
}
void BM_TruckParked(benchmark::State& state) {
    run(state, Case::Parked);
}
void BM_RestingBox(benchmark::State& state) {
    run(state, Case::RestingBox);
}
void BM_BulletRaycastVehicle(benchmark::State& state) {
    run(state, Case::BulletVehicle);
}
BENCHMARK(BM_TruckDriving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TruckParked)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RestingBox)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletRaycastVehicle)->Unit(benchmark::kMicrosecond);

/// The console report, followed by each case's step over the resting box's (medians
/// when the run has repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type == Run::RT_Iteration || median) {
                const std::string name = r.run_name.function_name;
                if (median || !medians_.count(name)) times_[name] = r.GetAdjustedRealTime();
                if (median) medians_[name] = true;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto box = times_.find("BM_RestingBox");
        if (box == times_.end() || box->second <= 0.0) return;
        for (const char* name : {"BM_TruckDriving", "BM_TruckParked", "BM_BulletRaycastVehicle"}) {
            const auto it = times_.find(name);
            if (it != times_.end())
                std::printf("%s / BM_RestingBox: %.2fx\n", name, it->second / box->second);
        }
    }

private:
    std::map<std::string, double> times_;
    std::map<std::string, bool> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    // Another output format asked for on the command line gets the library's own reporter.
    bool otherFormat = false;
    for (int i = 1; i < argc; ++i) {
        otherFormat = otherFormat || (std::strncmp(argv[i], "--benchmark_format", 18) == 0 &&
                                      std::strstr(argv[i], "console") == nullptr);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (otherFormat) {
        benchmark::RunSpecifiedBenchmarks();
    } else {
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    benchmark::Shutdown();
    return 0;
}
