/*
 * Keeps integers and strings in one map in memory, each key holding a single value of either type.
 * Writing and deleting report success with true.
 */
#include "engine/platform/memory_store.h"

namespace engine {

std::int32_t MemoryStore::getInt(std::string_view key, std::int32_t fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    // get_if gives null when the key holds a string, so a wrong type reads as the fallback: after
    // setString("a", "5"), getInt("a", 1) returns 1.
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : fallback;
}

bool MemoryStore::setInt(std::string_view key, std::int32_t value) {
    // Replaces whatever the key held, even a string.
    entries_.insert_or_assign(std::string(key), value);
    return true;
}

std::string MemoryStore::getString(std::string_view key, std::string_view fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(fallback);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

bool MemoryStore::setString(std::string_view key, std::string_view value) {
    entries_.insert_or_assign(std::string(key), std::string(value));
    return true;
}

bool MemoryStore::hasKey(std::string_view key) const {
    return entries_.contains(key);
}

bool MemoryStore::deleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    // erase must not be given end(); deleting an absent key still counts as success.
    if (it != entries_.end()) entries_.erase(it);
    return true;
}

}  // namespace engine
