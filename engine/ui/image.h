#pragma once
// A sprite or a plain coloured rectangle, optionally drawn only in part (a fuel
// gauge, a countdown ring).

#include <string>

#include "engine/core/behaviour.h"

namespace engine {

/// Files give these as 0, 1, ...
enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public Behaviour {
    HR_COMPONENT(Image)

    /// The sprite's name; empty draws a plain rectangle of `color`.
    std::string sprite;
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Radial fills run clockwise unless this is off.
    bool fillClockwise = true;
    /// Where the fill starts: for Horizontal 0 = left, 1 = right; for Vertical
    /// 0 = bottom, 1 = top; for Radial360 0 = bottom, 1 = right, 2 = top, 3 = left.
    int fillOrigin = 0;

    /// The drawn part, 0..1; a value written straight into the field reads clamped
    /// (NaN as empty).
    float fillAmount() const { return fillAmount_ >= 0.0f ? clamp01(fillAmount_) : 0.0f; }
    void setFillAmount(float amount) { fillAmount_ = amount >= 0.0f ? clamp01(amount) : 0.0f; }

    void describe(Visitor& v) override {
        v.field("sprite", sprite);
        v.field("color", color);
        v.field("imageType", type);  // "type" names the component in scene files
        v.field("fillMethod", fillMethod);
        v.field("fillAmount", fillAmount_);
        v.field("fillClockwise", fillClockwise);
        v.field("fillOrigin", fillOrigin);
    }

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
