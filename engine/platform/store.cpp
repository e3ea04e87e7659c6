/*
 * Applies a group of writes by passing each to the integer, text or delete call its variant
 * selects.
 */
#include "engine/platform/store.h"

namespace engine {

bool Store::writeTogether(std::span<const StoreWrite> writes) {
    bool all = true;
    // writeOne stands left of `&&`, so later writes still run after a failure.
    for (const StoreWrite& w : writes) all = writeOne(w) && all;
    return all;
}

bool Store::writeOne(const StoreWrite& write) {
    if (const auto* value = std::get_if<std::int32_t>(&write.value))
        return setInt(write.key, *value);
    if (const auto* text = std::get_if<std::string>(&write.value))
        return setString(write.key, *text);
    return deleteKey(write.key);
}

}  // namespace engine
