#pragma once
// The close control of the mini-ad panel. The close button shows only once a
// picture has been applied to the mini-ad image on this object, so the player
// never closes an empty panel.

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

class MiniAd_Hide final : public engine::Behaviour {
    HR_COMPONENT(MiniAd_Hide)

    engine::Ref<engine::GameObject> closebtn;
    engine::Ref<engine::GameObject> MiniADPanell;

    void update() override;
    /// Bound to the close button: hides this object, then the panel.
    void HideMiniAd();

    void describe(engine::Visitor& v) override;

private:
    bool hasPicture() const;
};
