#pragma once
// The persistent key/value store: named 32-bit integer and string entries.
// An absent entry reads as 0 or "" (or the default the caller gives).

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Store {
public:
    virtual ~Store() = default;

    virtual std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const = 0;
    virtual void setInt(std::string_view key, std::int32_t value) = 0;
    virtual std::string getString(std::string_view key, std::string_view fallback = "") const = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual bool hasKey(std::string_view key) const = 0;
    virtual void deleteKey(std::string_view key) = 0;
};

}  // namespace engine
