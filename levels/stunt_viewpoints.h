#pragma once
// A level may hold several stunt zones while the trucks know one set of stunt
// viewpoints ("StuntViews/One", "Two", "Three"). This sits on a stunt's start zone
// and, when the player's truck enters it, moves that shared set onto the zone's own
// three markers (its children "One", "Two", "Three"), so the stunt camera frames
// this stunt.

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace levels {

class StuntViewpoints final : public engine::Behaviour {
    HR_COMPONENT(StuntViewpoints)

    /// The trucks' shared viewpoints; their children are moved.
    engine::Ref<engine::GameObject> views;

    void describe(engine::Visitor& v) override;
    void onTriggerEnter(engine::Collider& other) override;

    /// Puts the shared viewpoints on this zone's markers.
    void frameThisStunt();
};

}  // namespace levels
