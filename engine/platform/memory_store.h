#pragma once
// A store that lives only as long as the process: for tests and tools that
// must not touch the player's saved game.

#include <map>
#include <string>
#include <variant>

#include "engine/platform/store.h"

namespace engine {

class MemoryStore final : public Store {
public:
    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const override;
    bool setInt(std::string_view key, std::int32_t value) override;
    std::string getString(std::string_view key, std::string_view fallback = "") const override;
    bool setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override;
    bool deleteKey(std::string_view key) override;

private:
    std::map<std::string, std::variant<std::int32_t, std::string>, std::less<>> entries_;
};

}  // namespace engine
