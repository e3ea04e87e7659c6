/*
 * Keeps a slider's value within its limits and tells listeners about changes. Setters, pointer
 * drags and the per-frame update all end in apply(), which constrains the value and compares it
 * with the last one announced.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// With wholeNumbers on and limits 0 to 2.5, 2.4 becomes 2, while 2.5 rounds to 3 and is pulled
// back to 2.5.
float Slider::constrained(float v) const {
    // A slider may run backwards (minValue above maxValue); the range is between them.
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    if (std::isnan(v)) v = lo;
    v = clampf(v, lo, hi);
    // Rounding can step past a limit that is not itself whole; the limit wins.
    if (wholeNumbers_) v = clampf(std::round(v), lo, hi);
    return v;
}

void Slider::apply(float v) {
    // A raw write changes value_ but not announced_, which is how update() notices it.
    const float before = announced_.value_or(constrained(value_));
    value_ = constrained(v);
    // Stored before emitting, so a listener that calls setValue compares against the new value.
    announced_ = value_;
    if (value_ != before) onValueChanged_.emit(value_);
}

void Slider::setMinValue(float v) {
    min_ = v;
    apply(value_);
}

void Slider::setMaxValue(float v) {
    max_ = v;
    apply(value_);
}

void Slider::setWholeNumbers(bool on) {
    wholeNumbers_ = on;
    apply(value_);
}

void Slider::setValue(float v) {
    if (std::isnan(v)) return;
    apply(v);
}

void Slider::setValueFromCanvasPoint(Vec2 canvasPoint) {
    const auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->rectOnCanvas();
    // Written as a negation so that a NaN width is turned away too.
    if (!(r.width > 0.0f)) return;
    const float t = clamp01((canvasPoint.x - r.x) / r.width);
    setValue(min_ + (max_ - min_) * t);
}

void Slider::removeListeners(const Object& owner) {
    Selectable::removeListeners(owner);
    onValueChanged_.remove(owner);
}

void Slider::update() {
    Selectable::update();
    apply(value_);
}

void Slider::describe(Visitor& v) {
    Selectable::describe(v);
    v.field("minValue", min_);
    v.field("maxValue", max_);
    v.field("wholeNumbers", wholeNumbers_);
    v.field("value", value_);
    v.operation("setValue", [this](float x) { setValue(x); });
    v.operation("pointerDown", [this] { pointerDown(); });
    v.operation("pointerUp", [this] { pointerUp(); });
}

}  // namespace engine
