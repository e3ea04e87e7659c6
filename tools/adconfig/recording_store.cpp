/*
 * Keeps values in a memory store and logs each change as a JSON entry. Reads go to the memory
 * store alone and leave no entry, so a reader sees its own earlier writes.
 */
#include "tools/adconfig/recording_store.h"

namespace adconfig {

std::int32_t RecordingStore::getInt(std::string_view key, std::int32_t fallback) const {
    return entries_.getInt(key, fallback);
}

// Logged even when the value is unchanged.
bool RecordingStore::setInt(std::string_view key, std::int32_t value) {
    entries_.setInt(key, value);
    writes_.push_back({{"key", key}, {"int", value}});
    return true;
}

std::string RecordingStore::getString(std::string_view key, std::string_view fallback) const {
    return entries_.getString(key, fallback);
}

bool RecordingStore::setString(std::string_view key, std::string_view value) {
    entries_.setString(key, value);
    writes_.push_back({{"key", key}, {"string", value}});
    return true;
}

bool RecordingStore::hasKey(std::string_view key) const {
    return entries_.hasKey(key);
}

// Deleting a key that was never set is logged as well.
bool RecordingStore::deleteKey(std::string_view key) {
    entries_.deleteKey(key);
    writes_.push_back({{"key", key}, {"deleted", true}});
    return true;
}

}  // namespace adconfig
