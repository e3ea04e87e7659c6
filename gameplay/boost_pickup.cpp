/*
 * Pushes the player's body along the pickup's own forward axis on entering a trigger, then widens
 * the main camera's view over the following frames until it reaches Max and snaps back to normal.
 * The static NOS flag links the trigger to the per-frame widening. A second behaviour switches on
 * the first child of the boost-tagged object at scene start.
 */
#include "gameplay/boost_pickup.h"

#include <sstream>

#include "common/tags.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/visual/camera.h"
#include "engine/visual/sprite_renderer.h"

bool nos::NOS = false;

namespace {

engine::Camera* mainCamera(engine::Runtime& runtime) {
    const engine::Scene* scene = runtime.scenes().activeScene();
    return scene ? engine::activeCamera(*scene) : nullptr;
}

}  // namespace

void nos::describe(engine::Visitor& v) {
    v.field("Max", Max);
    v.field("t", t);
    v.operation("NOSDESTROY", [this] { NOSDESTROY(); });
}

void nos::onTriggerEnter(engine::Collider& other) {
    engine::Transform& own = other.transform();
    // A collider without a parent is ignored; the tag and the rigidbody are looked up on the root
    // above it.
    if (!own.parent()) return;
    engine::GameObject& root = own.root().gameObject();
    engine::Log::info("Nos :" + root.name());
    if (!root.compareTag(Tags::kPlayer)) return;
    auto* body = root.getComponent<engine::Rigidbody>();
    if (!body) return;
    body->addForce(transform().forward() * kShove * time().deltaTime(),
                   engine::ForceMode::Acceleration);
    NOS = true;
    NOSDESTROY();
    engine::Log::info("Nos");
}

void nos::NOSDESTROY() {
    // Only the renderer is disabled, not the object, because update() still has to widen the view.
    if (auto* sprite = gameObject().getComponent<engine::SpriteRenderer>())
        sprite->setEnabled(false);
}

void nos::update() {
    if (NOS) widenView();
}

void nos::widenView() {
    engine::Camera* camera = mainCamera(runtime());
    if (!camera) return;
    std::ostringstream line;  // shortest form: 60, not 60.000000
    line << "NOS :" << camera->fieldOfView;
    engine::Log::info(line.str());
    // Starts from the current view, so steps compound: with Max 80 and t held at 0.5, 60 becomes
    // 70, then 75. The growth of t quickens this further.
    camera->fieldOfView = engine::clampedLerp(camera->fieldOfView, static_cast<float>(Max), t);
    t += time().deltaTime() * kWidenGrowth;
    if (camera->fieldOfView >= static_cast<float>(Max)) {
        NOS = false;
        camera->fieldOfView = kNormalFieldOfView;
    }
}

void newone::describe(engine::Visitor& v) {
    v.field("Bostshashka", Bostshashka);
}

void newone::start() {
    engine::GameObject* marker = runtime().findWithTag(Tags::kBoost);
    Bostshashka = marker;
    if (!marker || marker->transform().childCount() == 0) return;
    marker->transform().child(0)->gameObject().setActive(true);
}
