#pragma once
// The persistent key/value store: named 32-bit integer and string entries.
// An absent entry reads as 0 or "" (or the default the caller gives).
//
// A write returns whether it is saved: true once the entry is as durable as the
// store can make it, false when it could not be written (a full disk, a read-only
// folder, a lock that was not released in time). A failed write changes nothing.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// One write of a group: an integer, a text, or (neither) the removal of the key.
struct StoreWrite {
    std::string key;
    std::variant<std::monostate, std::int32_t, std::string> value;
};

class Store {
public:
    virtual ~Store() = default;

    virtual std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const = 0;
    virtual bool setInt(std::string_view key, std::int32_t value) = 0;
    virtual std::string getString(std::string_view key, std::string_view fallback = "") const = 0;
    virtual bool setString(std::string_view key, std::string_view value) = 0;
    virtual bool hasKey(std::string_view key) const = 0;
    virtual bool deleteKey(std::string_view key) = 0;

    /// Writes that belong together, in order, as one: the store saves all of them
    /// or none, and they are durable when it returns true. This base version writes
    /// them one by one (enough for stores that cannot fail part-way).
    virtual bool writeTogether(std::span<const StoreWrite> writes);

protected:
    /// Makes one write of a group through the single-entry calls above.
    bool writeOne(const StoreWrite& write);
};

}  // namespace engine
