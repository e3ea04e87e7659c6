#pragma once
// The pause, completion and failure dialogs can hold their buttons back for a
// moment: when the saved "EnableDelayForbuttonsOnDialogs" is 1, opening a dialog
// enables the animator of the shown object named "Outer", which plays the
// buttons' delayed appearance. Without such an object nothing more happens.

namespace engine {
class Runtime;
}

/// Call right after showing the dialog.
void startDialogButtonDelay(engine::Runtime& runtime);
