#pragma once
// The saved game on disk: one SQLite file in the player's data folder.
//
// Every write is its own committed transaction, so a crash or a killed process
// loses nothing a write call has returned from. A file that is not a database,
// or is damaged, is moved aside (never deleted) and the run goes on with a fresh
// store. A second copy of the game that finds the file busy waits for the lock.

#include <filesystem>
#include <memory>

#include "engine/platform/store.h"

namespace engine {

class SqliteStore final : public Store {
public:
    /// The file's name inside the data folder.
    static constexpr const char* kFileName = "store.sqlite3";
    /// How long one call waits for another process's lock before it gives up (and logs).
    static constexpr int kLockWaitMilliseconds = 15000;

    /// Opens or creates the store at `file`, creating its folder. Never throws: when
    /// the file cannot be used at all, the store keeps this run's entries in memory
    /// and says so in the log.
    explicit SqliteStore(std::filesystem::path file);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    std::string getString(std::string_view key, std::string_view fallback = "") const override;
    void setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;

    /// False when the file could not be used and entries live in memory only.
    bool persistent() const;
    const std::filesystem::path& file() const { return file_; }

private:
    class Connection;

    std::filesystem::path file_;
    std::unique_ptr<Connection> db_;
};

}  // namespace engine
