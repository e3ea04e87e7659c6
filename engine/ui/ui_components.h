#pragma once
// Makes the UI component types known to scene files.

namespace engine {

/// Registers RectTransform, Canvas, Button, Slider, Text, Image, Animator and
/// Animation. Calling it again changes nothing.
void registerUiComponents();

}  // namespace engine
