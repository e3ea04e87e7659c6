#pragma once
// Collects writes meant for a store and hands them over as one group: the store
// saves all of them or none, in one transaction, instead of one sync per entry.
//
//     StoreBatch batch(store);
//     batch.setInt("a", 1);              // not saved yet; reads through the batch see it
//     batch.setString("b", "x");
//     if (!batch.commit()) ...           // saved together, or not at all

#include <vector>

#include "engine/platform/store.h"

namespace engine {

class StoreBatch final : public Store {
public:
    explicit StoreBatch(Store& target) : target_(target) {}
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const override;
    bool setInt(std::string_view key, std::int32_t value) override;
    std::string getString(std::string_view key, std::string_view fallback = "") const override;
    bool setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override;
    bool deleteKey(std::string_view key) override;

    /// Hands the collected writes to the store as one group and starts a new one;
    /// true when they are saved (and when there were none).
    bool commit();

private:
    /// The last collected write of `key`, or nullptr.
    const StoreWrite* pending(std::string_view key) const;

    Store& target_;
    std::vector<StoreWrite> writes_;
};

}  // namespace engine
