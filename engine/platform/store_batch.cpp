/*
 * Queues writes in memory and hands them to the target store as one ordered group on commit. Reads
 * consult the queue first and the target only for keys with no queued write, so a caller sees its
 * own uncommitted changes.
 */
#include "engine/platform/store_batch.h"

#include <algorithm>

namespace engine {

const StoreWrite* StoreBatch::pending(std::string_view key) const {
    // Searches from the back so the newest write wins: after setting a key to 1 and then 2, this
    // finds 2.
    const auto last = std::find_if(writes_.rbegin(), writes_.rend(),
                                   [key](const StoreWrite& w) { return w.key == key; });
    return last == writes_.rend() ? nullptr : &*last;
}

std::int32_t StoreBatch::getInt(std::string_view key, std::int32_t fallback) const {
    const StoreWrite* w = pending(key);
    if (!w) return target_.getInt(key, fallback);
    // A queued text or removal gives the fallback, not the older value still in the target.
    const auto* value = std::get_if<std::int32_t>(&w->value);
    return value ? *value : fallback;
}

std::string StoreBatch::getString(std::string_view key, std::string_view fallback) const {
    const StoreWrite* w = pending(key);
    if (!w) return target_.getString(key, fallback);
    const auto* text = std::get_if<std::string>(&w->value);
    return text ? *text : std::string(fallback);
}

bool StoreBatch::hasKey(std::string_view key) const {
    const StoreWrite* w = pending(key);
    return w ? !std::holds_alternative<std::monostate>(w->value) : target_.hasKey(key);
}

bool StoreBatch::setInt(std::string_view key, std::int32_t value) {
    writes_.push_back({std::string(key), value});
    return true;
}

bool StoreBatch::setString(std::string_view key, std::string_view value) {
    writes_.push_back({std::string(key), std::string(value)});
    return true;
}

bool StoreBatch::deleteKey(std::string_view key) {
    writes_.push_back({std::string(key), std::monostate{}});
    return true;
}

bool StoreBatch::commit() {
    if (writes_.empty()) return true;
    const bool saved = target_.writeTogether(writes_);
    // The queue is emptied even when the group failed, so reads then show the target's values
    // again.
    writes_.clear();
    return saved;
}

}  // namespace engine
