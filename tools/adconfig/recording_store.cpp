#include "tools/adconfig/recording_store.h"

namespace adconfig {

std::int32_t RecordingStore::getInt(std::string_view key, std::int32_t fallback) const {
    return entries_.getInt(key, fallback);
}

void RecordingStore::setInt(std::string_view key, std::int32_t value) {
    entries_.setInt(key, value);
    writes_.push_back({{"key", key}, {"int", value}});
}

std::string RecordingStore::getString(std::string_view key, std::string_view fallback) const {
    return entries_.getString(key, fallback);
}

void RecordingStore::setString(std::string_view key, std::string_view value) {
    entries_.setString(key, value);
    writes_.push_back({{"key", key}, {"string", value}});
}

bool RecordingStore::hasKey(std::string_view key) const {
    return entries_.hasKey(key);
}

void RecordingStore::deleteKey(std::string_view key) {
    entries_.deleteKey(key);
    writes_.push_back({{"key", key}, {"deleted", true}});
}

}  // namespace adconfig
