/*
 * Plays the stunt camera sequence between a start and an end trigger. beginStunt takes the camera
 * from the follow component and sets checker; update then glides it towards the viewpoint chosen
 * by switcher, which the chained Onesec routines move on. endStunt gives the camera back and
 * restores normal time.
 */
#include "gameplay/player_car.h"

#include <string>

#include "common/tags.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "gameplay/cameras.h"
#include "vehicle/vhx_camera.h"

namespace {
constexpr int kStages = 3;
}

void PlayerCar::describe(engine::Visitor& v) {
    v.field("Player_Car_Camera", Player_Car_Camera);
    v.field("switcher", switcher);
    v.field("checker", checker);
    v.field("stunt_point_One", stunt_point_One);
    v.field("Stunt_Point_Two", Stunt_Point_Two);
    v.field("Stunt_Point_Three", Stunt_Point_Three);
    v.operation("changeCameraPosition", [this] { changeCameraPosition(); });
    v.routine("Onesec", [this] { return Onesec(); });
    v.routine("Onesec1", [this] { return Onesec1(); });
    v.routine("Onesec2", [this] { return Onesec2(); });
}

void PlayerCar::start() {
    // Overrides whatever values describe may have loaded from the scene.
    checker = false;
    switcher = 0;
}

void PlayerCar::update() {
    if (!checker) return;
    engine::GameObject* camera = Player_Car_Camera.get();
    engine::GameObject* viewpoint = stageViewpoint();
    if (camera && viewpoint) {
        engine::Transform& view = camera->transform();
        // Each frame covers a fraction of the distance left, so the glide slows as it nears the
        // viewpoint; the clamp keeps a long frame from overshooting.
        view.setPosition(engine::clampedLerp(view.position(), viewpoint->transform().position(),
                                             kGlideRate * time().deltaTime()));
        view.lookAt(transform().position(), engine::Vec3(0, 1, 0));
    }
    if (switcher == 0) startRoutine("Onesec");
}

void PlayerCar::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().compareTag(Tags::kStartStunt)) {
        beginStunt();
    } else if (other.gameObject().compareTag(Tags::kEndStunt)) {
        endStunt();
    }
}

void PlayerCar::beginStunt() {
    followCameraOn(false);
    checker = true;
    // Stage waits and the glide run on game time, so they stretch with this scale.
    runtime().time().setTimeScale(kStuntTimeScale);
}

void PlayerCar::endStunt() {
    followCameraOn(true);
    checker = false;
    // Moves the next stunt on to another viewpoint: 0 becomes 1, and 2 wraps round to 0.
    switcher = (switcher + 1) % kStages;
    runtime().time().setTimeScale(1.0f);
}

// The two components are always set to opposite states. With VHX_Camera left on, it would compete
// with update for the camera's position.
void PlayerCar::followCameraOn(bool follow) {
    engine::GameObject* camera = Player_Car_Camera.get();
    if (!camera) return;
    if (auto* followCamera = camera->getComponent<VHX_Camera>()) followCamera->setEnabled(follow);
    if (auto* chase = camera->getComponent<SmoothFollow1>()) chase->setEnabled(!follow);
}

engine::GameObject* PlayerCar::stageViewpoint() const {
    switch (switcher) {
        case 0:
            return stunt_point_One.get();
        case 1:
            return Stunt_Point_Two.get();
        case 2:
            return Stunt_Point_Three.get();
        default:
            // For a value outside 0 to 2 update leaves the camera where it is.
            return nullptr;
    }
}

// Despite the name this moves nothing; it logs the current stage.
void PlayerCar::changeCameraPosition() {
    engine::Log::info("value" + std::to_string(switcher));
}

engine::Routine PlayerCar::Onesec() {
    co_await engine::waitSeconds(kStageSeconds);
    switcher = 1;
    startRoutine("Onesec1");
}

engine::Routine PlayerCar::Onesec1() {
    co_await engine::waitSeconds(kStageSeconds);
    switcher = 2;
    startRoutine("Onesec2");
}

engine::Routine PlayerCar::Onesec2() {
    co_await engine::waitSeconds(kStageSeconds);
    // Back at 0, update starts the chain again if the stunt is still running, so the viewpoints
    // cycle.
    switcher = 0;
}
