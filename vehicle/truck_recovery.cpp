#include "vehicle/truck_recovery.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel/wheel_collider.h"
#include "engine/platform/input.h"

void TruckRecovery::describe(engine::Visitor& v) {
    v.field("recoverKey", recoverKey);
    v.field("uprightDegrees", uprightDegrees);
    v.field("dropHeight", dropHeight);
}

namespace {

/// Counts the enabled wheels under `t` and how many of them touch the ground.
void countWheels(const engine::Transform& t, int& wheels, int& grounded) {
    for (const engine::WheelCollider* wheel :
         t.gameObject().getComponents<engine::WheelCollider>()) {
        if (!wheel->enabled()) continue;
        ++wheels;
        if (wheel->isGrounded()) ++grounded;
    }
    for (const engine::Transform* child : t.children()) countWheels(*child, wheels, grounded);
}

}  // namespace

bool TruckRecovery::groundedUpright() const {
    const float cosLimit = std::cos(uprightDegrees * engine::kDegToRad);
    if (transform().up().y < cosLimit) return false;
    int wheels = 0, grounded = 0;
    countWheels(transform(), wheels, grounded);
    return wheels > 0 && grounded == wheels;
}

void TruckRecovery::fixedUpdate() {
    // The wheels' contacts are those of the last physics step, while code may have
    // moved the truck since (a teleport keeps the old contacts for one step). So a
    // pose counts once the step after it still found every wheel on the ground.
    if (!groundedUpright()) {
        hasCandidate_ = false;
        return;
    }
    if (hasCandidate_) {
        hasPose_ = true;
        position_ = candidatePosition_;
        headingDegrees_ = candidateHeading_;
    }
    hasCandidate_ = true;
    candidatePosition_ = transform().position();
    candidateHeading_ = transform().eulerAngles().y;
}

void TruckRecovery::update() {
    const engine::Input* input = runtime().service<engine::Input>();
    if (input && input->getKeyDown(recoverKey)) recover();
}

bool TruckRecovery::recover() {
    if (!hasPose_) return false;
    transform().setRotation(engine::angleAxis(headingDegrees_, engine::Vec3(0, 1, 0)));
    transform().setPosition(position_ + engine::Vec3(0.0f, dropHeight, 0.0f));
    if (auto* body = gameObject().getComponent<engine::Rigidbody>()) {
        body->setVelocity(engine::Vec3(0.0f));
        body->setAngularVelocity(engine::Vec3(0.0f));
    }
    hasCandidate_ = false;
    engine::Log::info("Truck recovered");
    return true;
}
