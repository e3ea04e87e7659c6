#pragma once
// The saved game on disk: one SQLite file in the player's data folder.
//
// Every write is its own committed transaction (or, for writeTogether, one
// transaction for the group), so a crash or a killed process loses nothing a write
// call has returned true from. A file that is not a database, or is damaged, is
// moved aside (never deleted) and the run goes on with a fresh store. A file that
// cannot be written (a read-only folder) is still read: the saved game shows, and
// writes fail.
//
// One copy of the game uses a store at a time: the store holds an advisory lock on
// "<file>.lock" while it is open, and a second copy finds it held
// (heldByAnotherCopy) and should leave. Outside tools may still lock the file for a
// moment; a write waits for them up to kLockWaitMilliseconds and then fails.

#include <filesystem>
#include <memory>

#include "engine/platform/store.h"

namespace engine {

class SqliteStore final : public Store {
public:
    /// The file's name inside the data folder.
    static constexpr const char* kFileName = "store.sqlite3";
    /// How long one call waits for an outside tool's lock before it fails (and logs).
    static constexpr int kLockWaitMilliseconds = 1000;

    /// Opens or creates the store at `file`, creating its folder; a write waits up to
    /// `lockWaitMilliseconds` for an outside tool's lock. Never throws: when
    /// the file cannot be used at all, the store keeps this run's entries in memory
    /// and says so in the log.
    explicit SqliteStore(std::filesystem::path file,
                         int lockWaitMilliseconds = kLockWaitMilliseconds);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const override;
    bool setInt(std::string_view key, std::int32_t value) override;
    std::string getString(std::string_view key, std::string_view fallback = "") const override;
    bool setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override;
    bool deleteKey(std::string_view key) override;
    bool writeTogether(std::span<const StoreWrite> writes) override;

    /// False when the file could not be used and entries live in memory only.
    bool persistent() const;
    /// False when the saved game can only be read (and every write fails).
    bool writable() const;
    /// True when another copy of the game has this store open; this one then keeps
    /// its entries in memory and never touches the file.
    bool heldByAnotherCopy() const { return heldElsewhere_; }
    const std::filesystem::path& file() const { return file_; }

private:
    class Connection;
    class CopyLock;

    void openFile();

    std::filesystem::path file_;
    std::unique_ptr<CopyLock> lock_;
    std::unique_ptr<Connection> db_;
    bool heldElsewhere_ = false;
};

}  // namespace engine
