/*
 * Places the camera behind the truck each frame, after the frame's updates, and aims it at the
 * truck. The last direction is kept in back_, so a damped camera can swing towards the new one.
 */
#include "vehicle/vhx_camera.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "vehicle/car_controller.h"

void VHX_Camera::describe(engine::Visitor& v) {
    v.field("playerCar", playerCar);
    v.field("followDistance", followDistance);
    v.field("height", height);
    v.field("rotationDamping", rotationDamping);
}

void VHX_Camera::lateUpdate() {
    if (!playerCar) playerCar = runtime().findObjectOfType<VHX_CarControllerV3>();
    const VHX_CarControllerV3* car = playerCar.get();
    if (!car) return;
    const engine::Transform& target = car->transform();
    // Behind along the truck's heading, level with the ground, so a pitching truck does not swing
    // it.
    engine::Vec3 back = -target.forward();
    back.y = 0.0f;
    // A truck pointing straight up or down has no level heading, so a fixed direction avoids
    // normalizing a zero vector.
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : engine::Vec3(0, 0, -1);
    // back_ is zero before the first placement, so the camera starts right behind the truck
    // without a swing.
    if (rotationDamping > 0.0f && glm::length(back_) > 0.5f) {
        // The exponential keeps the swing speed the same at any frame rate: damping 2 over 0.5 s
        // covers about 63% of the gap.
        const float follow = 1.0f - std::exp(-rotationDamping * time().deltaTime());
        const engine::Vec3 swung = back_ + (back - back_) * follow;
        // Opposite directions can cancel out halfway; the camera then jumps straight behind.
        if (glm::length(swung) > 1e-4f) back = glm::normalize(swung);
    }
    back_ = back;
    transform().setPosition(target.position() + back * followDistance + engine::Vec3(0, height, 0));
    transform().lookAt(target.position());
}
