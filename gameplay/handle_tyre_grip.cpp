/*
 * Each frame update counts the grounded wheels and keeps the air time; each physics step
 * fixedUpdate uses them, with a fresh reading of the velocity, to choose between grip and a
 * stronger fall. Without a vehicle controller no wheel counts as grounded, so the air time grows.
 */
#include "gameplay/handle_tyre_grip.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "vehicle/car_controller.h"

void HandleTyreGrip::describe(engine::Visitor& v) {
    v.field("airTime", airTime);
    v.field("tiresOnGround", tiresOnGround);
    v.field("xVel", xVel);
    v.field("zVel", zVel);
    v.field("tireGrip", tireGrip);
    v.field("downforce", downforce);
}

void HandleTyreGrip::start() {
    if (const auto* body = gameObject().getComponent<engine::Rigidbody>()) readVelocity(*body);
}

void HandleTyreGrip::update() {
    tiresOnGround = 0;
    if (const auto* car = gameObject().getComponent<VHX_CarControllerV3>()) {
        for (bool grounded : {car->groundedRL, car->groundedFL, car->groundedRR, car->groundedFR}) {
            if (!grounded) continue;
            airTime = 0.0f;
            ++tiresOnGround;
        }
    }
    if (tiresOnGround == 0) airTime += time().deltaTime();
}

void HandleTyreGrip::readVelocity(const engine::Rigidbody& body) {
    const engine::Vec3 local = transform().inverseTransformDirection(body.velocity());
    xVel = local.x;
    zVel = local.z;
}

void HandleTyreGrip::fixedUpdate() {
    auto* body = gameObject().getComponent<engine::Rigidbody>();
    if (!body) return;
    readVelocity(*body);
    const float dt = time().deltaTime();
    if (tiresOnGround > 0 || airTime < kAirGraceSeconds) {
        // The negative factor turns the push against the slide: 2 m/s to the right, tireGrip 1000
        // and a 0.02 s step give 2 * -140000 * 0.02 = -5600 N.
        body->addForce(transform().right() * xVel * (tireGrip * kGripFactor) * dt);
        // The absolute value presses the truck down in reverse too.
        body->addForce(transform().up() * (-std::abs(zVel) * downforce) * dt);
    } else if (airTime > kAirGraceSeconds) {
        const auto* world = runtime().service<engine::PhysicsWorld>();
        const engine::Vec3 gravity = world ? world->gravity() : engine::Vec3(0.0f, -9.81f, 0.0f);
        // Scaling by the mass makes the added acceleration independent of it: 19.62 m/s² under the
        // fallback gravity.
        body->addForce(gravity * body->mass() * kAirborneWeights);
    }
}
