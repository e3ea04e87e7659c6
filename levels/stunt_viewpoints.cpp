/*
 * When the player's truck enters the trigger, copies position and rotation from this zone's
 * markers to the same-named children of the shared object, so the last zone entered decides where
 * the views stand.
 */
#include "levels/stunt_viewpoints.h"

#include "common/tags.h"
#include "engine/core/visitor.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace levels {

namespace {

constexpr const char* kViewpoints[] = {"One", "Two", "Three"};

// The collider that enters may lack the player tag itself, so the object of the rigidbody it is
// attached to is checked too.
bool isPlayerTruck(engine::Collider& other) {
    if (other.gameObject().compareTag(Tags::kPlayer)) return true;
    const engine::Rigidbody* body = other.attachedRigidbody();
    return body && body->gameObject().compareTag(Tags::kPlayer);
}

}  // namespace

void StuntViewpoints::describe(engine::Visitor& v) {
    v.field("views", views);
    v.operation("frameThisStunt", [this] { frameThisStunt(); });
}

void StuntViewpoints::onTriggerEnter(engine::Collider& other) {
    if (isPlayerTruck(other)) frameThisStunt();
}

void StuntViewpoints::frameThisStunt() {
    engine::GameObject* shared = views.get();
    if (!shared) return;
    for (const char* name : kViewpoints) {
        engine::Transform* marker = gameObject().transform().find(name);
        engine::Transform* view = shared->transform().find(name);
        // A name missing on either side leaves that one view where it was, and the others still
        // move.
        if (!marker || !view) continue;
        view->setPosition(marker->position());
        view->setRotation(marker->rotation());
    }
}

}  // namespace levels
