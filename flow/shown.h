#pragma once
// Showing and hiding scene objects that a behaviour refers to. A reference the
// scene left empty (or whose object is gone) is skipped, so one missing panel
// never stops the rest of an operation.

#include "engine/core/game_object.h"

inline void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->setActive(shown);
}
