#pragma once
// A horizontal slider: a value between minValue and maxValue that a pointer drags.

#include <functional>
#include <optional>

#include "engine/ui/selectable.h"

namespace engine {

class Slider final : public Selectable {
    HR_COMPONENT(Slider)

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    /// Always within the limits, even just after a raw write to the field.
    float value() const { return constrained(value_); }
    /// Where the value lies between minValue (0) and maxValue (1); for the fill bar.
    float normalizedValue() const { return inverseLerp(min_, max_, value()); }

    // The value always stays between the two limits (rounded with wholeNumbers); a
    // change of limits or rounding moves it back in and counts as a change.
    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool on);
    /// Tells the value-changed listeners only when the kept value actually changes.
    /// NaN is ignored.
    void setValue(float v);
    /// Takes the value from a point's x across the slider's RectTransform (left edge =
    /// minValue); the renderer calls it while a pointer drags. Does nothing without one.
    void setValueFromCanvasPoint(Vec2 canvasPoint);

    void addValueChangedListener(std::function<void(float)> listener) {
        onValueChanged_.add(std::move(listener));
    }
    void addValueChangedListener(const Object& owner, std::function<void(float)> listener) {
        onValueChanged_.add(owner, std::move(listener));
    }
    void removeListeners(const Object& owner) override;

    /// Values written straight into the fields (scene files, the runner's `set`) are
    /// brought into range here and announced like setValue.
    void update() override;

    void describe(Visitor& v) override;

private:
    float constrained(float v) const;
    void apply(float v);

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    /// The value the listeners last knew of; unset until the first change is applied.
    std::optional<float> announced_;
    UiSignal<float> onValueChanged_;
};

}  // namespace engine
