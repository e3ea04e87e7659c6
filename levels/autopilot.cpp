/*
 * Drives the player's truck along a level's route by writing the controller's inputs in place of
 * the player. fixedUpdate first makes sure a truck is held, through takeTheWheel, which also
 * builds the RouteFollower; it then measures the truck, asks the follower for a command and copies
 * that into the controller. Progress and top speed are kept in public fields, and arrival is
 * logged once. onDisable gives the controls back and drops the follower, so the next takeover
 * starts with a new one.
 */
#include "levels/autopilot.h"

#include <cmath>
#include <cstdio>

#include "common/store_keys.h"
#include "common/tags.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/visitor.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/store.h"
#include "levels/level_library.h"
#include "levels/route_follower.h"
#include "vehicle/car_controller.h"
#include "vehicle/wheel_collider.h"

namespace levels {

namespace {

constexpr float kKmhPerMs = 3.6f;

/// The controller of the shown truck tagged "Player": the tag may sit on one of its
/// colliders, below the object that carries the controller.
VHX_CarControllerV3* shownPlayerTruck(engine::Runtime& runtime) {
    // Climbs from a tagged object towards the root; a disabled controller is passed over and the
    // climb goes on.
    for (engine::GameObject* tagged : runtime.findAllWithTag(Tags::kPlayer)) {
        for (engine::Transform* t = &tagged->transform(); t; t = t->parent()) {
            auto* controller = t->gameObject().getComponent<VHX_CarControllerV3>();
            if (controller && controller->enabled()) return controller;
        }
    }
    return nullptr;
}

float wheelbaseOf(const VHX_CarControllerV3& car) {
    const auto* front = car.FrontLeftWheelCollider.get();
    const auto* rear = car.RearLeftWheelCollider.get();
    // 3.3 m stands in when a wheel is missing; otherwise the distance is held to at least 1 m, so
    // the follower is not handed a wheelbase near zero.
    if (!front || !rear) return 3.3f;
    return std::max(1.0f, glm::length(front->gameObject().transform().position() -
                                      rear->gameObject().transform().position()));
}

}  // namespace

Autopilot::Autopilot() = default;
Autopilot::~Autopilot() = default;

void Autopilot::describe(engine::Visitor& v) {
    v.field("car", car);
    v.field("level", level);
    v.field("progressMetres", progressMetres);
    v.field("routeMetres", routeMetres);
    v.field("topSpeedKmh", topSpeedKmh);
    v.field("hazardsPassed", hazardsPassed);
    v.field("arrived", arrived);
}

// Returns false without changing any field while there is no truck, so fixedUpdate asks again on
// its next step. The truck is looked up before the level, so a missing level is reported only once
// there is a truck to drive.
bool Autopilot::takeTheWheel() {
    VHX_CarControllerV3* truck = car ? car.get() : shownPlayerTruck(runtime());
    if (!truck) return false;
    int number = level;
    if (number < 0) {
        const engine::Store* store = runtime().service<engine::Store>();
        number = store ? store->getInt(StoreKeys::kLevelNumber) : 0;
    }
    const LevelLibrary* library = LevelLibrary::of(runtime());
    const LevelFile* file = library ? library->level(number) : nullptr;
    if (!file) {
        engine::Log::error("Autopilot: no level " + std::to_string(number) + " to follow");
        setEnabled(false);
        return false;
    }
    follower_ = std::make_unique<RouteFollower>(*file);
    driving_ = engine::Ref<VHX_CarControllerV3>(truck);
    truck->externalController = true;  // the truck stops reading keys and touch controls
    routeMetres = follower_->routeLength();
    startTime_ = runtime().time().time();
    engine::Log::info("Autopilot: driving level " + std::to_string(number));
    return true;
}

void Autopilot::fixedUpdate() {
    if (!driving_ && !takeTheWheel()) return;
    VHX_CarControllerV3* truck = driving_.get();
    if (!truck) {
        follower_.reset();
        return;
    }
    const engine::Transform& body = truck->gameObject().transform();
    const auto* rigid = truck->gameObject().getComponent<engine::Rigidbody>();
    TruckState state;
    state.position = body.position();
    state.forward = body.forward();
    // Signed speed along the nose: negative when rolling backwards, and sideways sliding adds
    // nothing. The top speed below takes the absolute value, so -10 m/s counts as 36 km/h.
    state.speed = rigid ? glm::dot(rigid->velocity(), body.forward()) : 0.0f;
    state.maxSteerDegrees = truck->steerAngle;
    state.wheelbase = wheelbaseOf(*truck);
    state.grounded =
        truck->groundedFL || truck->groundedFR || truck->groundedRL || truck->groundedRR;
    const DriverCommand command = follower_->drive(state);
    truck->gasInput = command.gas;
    truck->brakeInput = command.brake;
    truck->steerInput = command.steer;
    truck->handbrakeInput = command.handbrake;
    truck->boostInput = command.boost ? 2.5f : 1.0f;

    progressMetres = follower_->progress();
    hazardsPassed = follower_->hazardsPassed();
    topSpeedKmh = std::max(topSpeedKmh, std::abs(state.speed) * kKmhPerMs);
    if (!arrived && follower_->arrived()) {
        arrived = true;
        report();
    }
}

void Autopilot::onDisable() {
    if (VHX_CarControllerV3* truck = driving_.get()) {
        truck->externalController = false;
        // Clears the last command, which would otherwise stay in the inputs; a boost of 1 is the
        // value fixedUpdate writes for no boost.
        truck->gasInput = truck->brakeInput = truck->steerInput = truck->handbrakeInput = 0.0f;
        truck->boostInput = 1.0f;
    }
    driving_ = {};
    follower_.reset();
}

void Autopilot::report() {
    char line[200];
    // The time runs from takeTheWheel, not from the start of the level; a longer text would be cut
    // to fit the buffer.
    std::snprintf(line, sizeof line,
                  "Autopilot: arrived after %.0f of %.0f m in %.1f s, top speed %.0f km/h, "
                  "%d hazards passed",
                  progressMetres, routeMetres, runtime().time().time() - startTime_, topSpeedKmh,
                  hazardsPassed);
    engine::Log::info(line);
}

}  // namespace levels
