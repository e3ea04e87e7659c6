#include "vehicle/vhx_camera.h"

#include "engine/core/runtime.h"
#include "vehicle/car_controller.h"

void VHX_Camera::describe(engine::Visitor& v) {
    v.field("playerCar", playerCar);
    v.field("followDistance", followDistance);
    v.field("height", height);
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
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : engine::Vec3(0, 0, -1);
    transform().setPosition(target.position() + back * followDistance + engine::Vec3(0, height, 0));
    transform().lookAt(target.position());
}
