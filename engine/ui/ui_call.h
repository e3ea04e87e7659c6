#pragma once
// One entry of a widget's event list, as scene files write it:
//   { "target": "Canvas/PausePanel", "method": "PlayUI.OnPause", "argument": "2" }

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/visitor.h"

namespace engine {

struct UiCall {
    Ref<GameObject> target;
    /// "Type.Method": an operation that a component of `target` declares ("PlayUI.OnPause").
    std::string method;
    /// Optional; read as the operation's argument kind: a whole number, a number, a bool
    /// ("true" / "1", "false" / "0") or the text itself. Left empty, the operation gets
    /// 0, false or "". Ignored by operations without an argument.
    std::string argument;

    void describe(Visitor& v) {
        v.field("target", target);
        v.field("method", method);
        v.field("argument", argument);
    }
};

/// Makes the call. Returns false with `error` set when the target is gone, the binding
/// names nothing, the argument does not fit, or the operation throws.
bool invokeUiCall(const UiCall& call, std::string& error);

}  // namespace engine
