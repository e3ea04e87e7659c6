#pragma once
// A store in memory that also lists every write in order, so the tool can show
// what a reader would write to the saved game.

#include <nlohmann/json.hpp>

#include "engine/platform/memory_store.h"

namespace adconfig {

class RecordingStore final : public engine::Store {
public:
    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const override;
    bool setInt(std::string_view key, std::int32_t value) override;
    std::string getString(std::string_view key, std::string_view fallback = "") const override;
    bool setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override;
    bool deleteKey(std::string_view key) override;

    /// [{"key": K, "int": V} or {"key": K, "string": V} or {"key": K, "deleted": true}, ...]
    const nlohmann::ordered_json& writes() const { return writes_; }

private:
    engine::MemoryStore entries_;
    nlohmann::ordered_json writes_ = nlohmann::ordered_json::array();
};

}  // namespace adconfig
