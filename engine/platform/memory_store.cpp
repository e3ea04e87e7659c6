#include "engine/platform/memory_store.h"

namespace engine {

std::int32_t MemoryStore::getInt(std::string_view key, std::int32_t fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : fallback;
}

void MemoryStore::setInt(std::string_view key, std::int32_t value) {
    entries_.insert_or_assign(std::string(key), value);
}

std::string MemoryStore::getString(std::string_view key, std::string_view fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(fallback);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

void MemoryStore::setString(std::string_view key, std::string_view value) {
    entries_.insert_or_assign(std::string(key), std::string(value));
}

bool MemoryStore::hasKey(std::string_view key) const {
    return entries_.contains(key);
}

void MemoryStore::deleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    if (it != entries_.end()) entries_.erase(it);
}

}  // namespace engine
