/*
 * Enables the animator of one named object when a saved setting is exactly 1; a missing store,
 * object or animator ends the call quietly, so callers need no checks.
 */
#include "flow/dialog_button_delay.h"

#include "common/store_keys.h"
#include "common/tags.h"
#include "engine/core/runtime.h"
#include "engine/platform/store.h"
#include "engine/ui/animator.h"

void startDialogButtonDelay(engine::Runtime& runtime) {
    const engine::Store* store = runtime.service<engine::Store>();
    if (!store || store->getInt(StoreKeys::kEnableDelayForButtonsOnDialogs) != 1) return;
    engine::GameObject* outer = runtime.find(ObjectNames::kDelayedDialogButtons);
    if (!outer) return;
    if (auto* animator = outer->getComponent<engine::Animator>()) animator->setEnabled(true);
}
