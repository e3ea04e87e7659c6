/*
 * Checks that a Slider's value stays within its limits and that listeners hear a number only when
 * the value really changes. Changes arrive in two ways: through the setters, which announce at
 * once, and through writeField, which the slider picks up on a later step. A listener appends to a
 * vector, so the tests see both the numbers and how many there were.
 */
#include "engine/ui/slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/serialize/field_access.h"

namespace engine {
namespace {

TEST(UiSliderTest, KeepsItsValueInRangeAndAnnouncesOnlyRealChanges) {
    Runtime rt;
    auto* slider = rt.createObject("Volume").addComponent<Slider>();
    std::vector<float> heard;
    slider->addValueChangedListener([&heard](float v) { heard.push_back(v); });
    rt.step(0.02);

    // One slider taken through a sequence; each row starts where the last one left it.
    struct Step {
        const char* what;
        std::function<void(Slider&)> act;
        float value;
        // Holds the exact list expected from this step alone; an empty list means that listeners
        // must stay silent.
        std::vector<float> announced;
    } steps[] = {
        {"inside the range", [](Slider& s) { s.setValue(0.5f); }, 0.5f, {0.5f}},
        {"the same value again", [](Slider& s) { s.setValue(0.5f); }, 0.5f, {}},
        {"above the maximum", [](Slider& s) { s.setValue(3.0f); }, 1.0f, {1.0f}},
        {"further above: still the maximum", [](Slider& s) { s.setValue(7.0f); }, 1.0f, {}},
        {"below the minimum", [](Slider& s) { s.setValue(-2.0f); }, 0.0f, {0.0f}},
        {"NaN", [](Slider& s) { s.setValue(std::nanf("")); }, 0.0f, {}},
        {"a wider range keeps the value", [](Slider& s) { s.setMaxValue(10.0f); }, 0.0f, {}},
        {"a value in the wider range", [](Slider& s) { s.setValue(4.6f); }, 4.6f, {4.6f}},
        {"whole numbers round the value", [](Slider& s) { s.setWholeNumbers(true); }, 5.0f, {5.0f}},
        {"a fraction rounds", [](Slider& s) { s.setValue(2.4f); }, 2.0f, {2.0f}},
        {"a fraction rounding to the same", [](Slider& s) { s.setValue(1.6f); }, 2.0f, {}},
        {"a lower maximum pulls it in", [](Slider& s) { s.setMaxValue(1.0f); }, 1.0f, {1.0f}},
        {"a range below the value",
         [](Slider& s) {
             // The new minimum leaves the value at 1, so only the maximum moves it, to -3, with
             // one announcement.
             s.setMinValue(-5.0f);
             s.setMaxValue(-3.0f);
         },
         -3.0f,
         {-3.0f}},
        {"a reversed range still holds it",
         [](Slider& s) {
             // The maximum is still -3 here, so the limits are already reversed and the value
             // stays put. Raising the maximum to 2 then moves it to 2. In a reversed range the
             // maximum wins.
             s.setMinValue(8.0f);
             s.setMaxValue(2.0f);
         },
         2.0f,
         {2.0f}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Drops what earlier steps announced, while the slider keeps its value, limits and
        // rounding mode.
        heard.clear();
        s.act(*slider);
        EXPECT_FLOAT_EQ(slider->value(), s.value);
        EXPECT_EQ(heard, s.announced);
    }
}

TEST(UiSliderTest, AValueWrittenIntoTheFieldIsBroughtInRangeAndAnnounced) {
    Runtime rt;
    GameObject& object = rt.createObject("Volume");
    auto* slider = object.addComponent<Slider>();
    std::vector<float> heard;
    slider->addValueChangedListener([&heard](float v) { heard.push_back(v); });
    std::string error;
    // A scene's starting value is kept in range but is not a change.
    ASSERT_TRUE(writeField(object, "Slider.value", 5, error)) << error;
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);  // reads in range at once
    rt.step(0.02);
    EXPECT_TRUE(heard.empty());

    ASSERT_TRUE(writeField(object, "Slider.value", -3, error)) << error;
    // The step is what notices the written -3, brings it up to the minimum of 0 and announces 0
    // rather than the raw number.
    rt.step(0.02);
    EXPECT_EQ(heard, std::vector<float>{0.0f});
}

}  // namespace
}  // namespace engine
