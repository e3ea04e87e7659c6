/*
 * Each update sets the close button's active state from whether the Image on this object names a
 * sprite, and HideMiniAd, offered as an operation, deactivates the object and its panel. Either
 * reference may be unset.
 */
#include "ads/mini_ad_hide.h"

#include "engine/ui/image.h"

bool MiniAd_Hide::hasPicture() const {
    // An object without an image has no picture to close either.
    const auto* image = gameObject().getComponent<engine::Image>();
    return image && !image->sprite.empty();
}

void MiniAd_Hide::update() {
    if (closebtn) closebtn->setActive(hasPicture());
}

void MiniAd_Hide::HideMiniAd() {
    gameObject().setActive(false);
    if (MiniADPanell) MiniADPanell->setActive(false);
}

void MiniAd_Hide::describe(engine::Visitor& v) {
    v.field("closebtn", closebtn);
    v.field("MiniADPanell", MiniADPanell);
    v.operation("HideMiniAd", [this] { HideMiniAd(); });
}
