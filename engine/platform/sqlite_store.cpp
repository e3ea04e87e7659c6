#include "engine/platform/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace {

// A key holds one value: writing an integer over a text (or the reverse) replaces
// it, as the in-memory store does. The column has no declared type, so SQLite keeps
// each value as the type it was written with.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM entries WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO entries (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM entries WHERE key = ?1";
constexpr const char* kInMemory = ":memory:";

/// How far the file can be used: normally; read through SQLite's locks; or read as a
/// file nobody changes (when not even the lock companions can be made).
enum class Access { ReadWrite, ReadOnly, Immutable };

/// The "file:" address of `path` that opens it as a file nobody changes.
std::string immutableUri(const std::string& path) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[static_cast<unsigned char>(c) >> 4];
            uri += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

struct OpenError {
    std::string message;
    bool damaged = false;  ///< the file is not a database or its pages are corrupt
};

bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

/// Resets a statement when the call that bound it is over, whatever the outcome.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

std::string localTimeStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

/// "store.sqlite3.damaged-20250102-103000", with "-2", "-3" ... when that name is taken.
std::filesystem::path unusedAsideName(const std::filesystem::path& file) {
    const std::string base = file.string() + ".damaged-" + localTimeStamp();
    std::filesystem::path candidate = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

/// Moves the file and its journal companions aside; the new path of the file, or
/// nullopt (with `error`) when the file itself could not be moved.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file,
                                               std::string& error) {
    const std::filesystem::path aside = unusedAsideName(file);
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // The write-ahead log belongs to the damaged file; it must not be replayed
    // into the fresh one.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path companion = file.string() + suffix;
        if (std::filesystem::exists(companion, ec)) {
            std::filesystem::rename(companion, aside.string() + suffix, ec);
        }
    }
    return aside;
}

}  // namespace

class SqliteStore::Connection {
public:
    /// Opens the database at `location` (a path or ":memory:"), or nullptr with `error`.
    static std::unique_ptr<Connection> open(const std::string& location, Access access,
                                            OpenError& error) {
        auto connection = std::unique_ptr<Connection>(new Connection(location, access));
        if (!connection->setUp(error)) return nullptr;
        return connection;
    }

    /// The fallback when the file cannot be used: the run goes on without saving.
    static std::unique_ptr<Connection> openInMemory(const std::string& why) {
        if (!why.empty())
            Log::error("store: " + why + "; this run keeps the saved game in memory only");
        OpenError ignored;
        return open(kInMemory, Access::ReadWrite, ignored);
    }

    ~Connection() {
        for (sqlite3_stmt* s : {select_, upsert_, delete_}) sqlite3_finalize(s);
        sqlite3_close(db_);
    }

    bool inMemory() const { return location_ == kInMemory; }
    void setLockWait(int milliseconds) { sqlite3_busy_timeout(db_, milliseconds); }
    bool writable() const { return access_ == Access::ReadWrite; }

    /// Runs `use(statement)` on the row of `key`, if it has one.
    template <class Use>
    void readRow(std::string_view key, Use use) const {
        StatementUse guard(select_);
        bindKey(select_, key);
        const int rc = sqlite3_step(select_);
        if (rc == SQLITE_ROW) {
            use(select_);
        } else if (rc != SQLITE_DONE) {
            report("reading", key);
        }
    }

    /// False when the write failed (logged, except on a read-only file, which said so
    /// when it opened).
    template <class Bind>
    bool write(std::string_view key, Bind bindValue) {
        if (!writable()) return false;
        StatementUse guard(upsert_);
        bindKey(upsert_, key);
        bindValue(upsert_);
        return succeeded(sqlite3_step(upsert_), "writing", key);
    }

    bool remove(std::string_view key) {
        if (!writable()) return false;
        StatementUse guard(delete_);
        bindKey(delete_, key);
        return succeeded(sqlite3_step(delete_), "deleting", key);
    }

    /// Runs `writes()` inside one transaction: committed when it returns true, else
    /// rolled back.
    template <class Writes>
    bool together(Writes writes) {
        if (!writable()) return false;
        if (!succeeded(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
                       "starting a group of writes", {}))
            return false;
        if (writes() && succeeded(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr),
                                  "committing a group of writes", {}))
            return true;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

private:
    Connection(std::string location, Access access)
        : location_(std::move(location)), access_(access) {}

    bool setUp(OpenError& error) {
        int rc = openDatabase();
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            // An outside tool may be reading or writing: wait a moment for its lock.
            sqlite3_busy_timeout(db_, kLockWaitMilliseconds);
            // SQLite quietly opens a file it may not write for reading only.
            if (writable() && sqlite3_db_readonly(db_, "main") == 1) {
                error.message = "the file is read-only";
                return false;
            }
            if (writable()) rc = configure();
        }
        if (rc == SQLITE_OK) rc = checkPages(error);
        if (rc == SQLITE_OK && writable())
            rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = prepare(kSelect, select_);
        if (rc == SQLITE_OK) rc = prepare(kUpsert, upsert_);
        if (rc == SQLITE_OK) rc = prepare(kDelete, delete_);
        if (rc == SQLITE_OK) return true;
        if (error.message.empty()) error.message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        error.damaged = error.damaged || isDamage(rc);
        return false;
    }

    int openDatabase() {
        switch (access_) {
            case Access::ReadWrite:
                return sqlite3_open_v2(
                    location_.c_str(), &db_,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
            case Access::ReadOnly:
                return sqlite3_open_v2(location_.c_str(), &db_,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
            case Access::Immutable:
                return sqlite3_open_v2(immutableUri(location_).c_str(), &db_,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                       nullptr);
        }
        return SQLITE_MISUSE;
    }

    int configure() {
        // WAL: a write appends to the log and readers in another process are never
        // blocked by it. synchronous=FULL syncs the log at every commit: NORMAL would
        // already survive a killed process, but a phone also loses power or reboots,
        // and then only FULL keeps the last completed writes. The game writes a few
        // entries per level, so the sync costs nothing the player could notice.
        if (inMemory()) return SQLITE_OK;
        const int rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return rc;
        return sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    }

    /// A quick scan of every page, so a damaged file is found now and not halfway
    /// through a level.
    int checkPages(OpenError& error) {
        sqlite3_stmt* check = nullptr;
        int rc = prepare("PRAGMA quick_check(1)", check);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            const auto* result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            std::string verdict = result ? result : "";
            std::replace(verdict.begin(), verdict.end(), '\n', ' ');
            rc = SQLITE_OK;
            if (verdict != "ok") {
                error.message = "integrity check: " + verdict;
                error.damaged = true;
                rc = SQLITE_CORRUPT;
            }
        }
        sqlite3_finalize(check);
        return rc;
    }

    int prepare(const char* sql, sqlite3_stmt*& statement) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    }

    static void bindKey(sqlite3_stmt* statement, std::string_view key) {
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }

    bool succeeded(int rc, const char* what, std::string_view key) const {
        if (rc == SQLITE_DONE || rc == SQLITE_OK) return true;
        report(what, key);
        return false;
    }

    void report(const char* what, std::string_view key) const {
        const std::string subject = key.empty() ? "" : " '" + std::string(key) + "'";
        Log::error("store: " + std::string(what) + subject + " in " + location_ +
                   " failed: " + sqlite3_errmsg(db_));
    }

    std::string location_;
    Access access_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
};

/// An advisory lock on "<file>.lock", held while the store is open, so a second
/// copy of the game finds the saved game in use. A separate file: moving a damaged
/// store aside does not move the lock, and SQLite's own locks are left alone.
class SqliteStore::CopyLock {
public:
    enum class Outcome { Held, HeldElsewhere, Unavailable };

    explicit CopyLock(const std::filesystem::path& store) {
        const std::string path = store.string() + ".lock";
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // A read-only folder may still hold the lock file of an earlier run.
        if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) return;  // nothing to lock with; a read-only store cannot clash
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
            outcome_ = Outcome::Held;
        else if (errno == EWOULDBLOCK)
            outcome_ = Outcome::HeldElsewhere;
    }
    ~CopyLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    CopyLock(const CopyLock&) = delete;
    CopyLock& operator=(const CopyLock&) = delete;

    Outcome outcome() const { return outcome_; }

private:
    int fd_ = -1;
    Outcome outcome_ = Outcome::Unavailable;
};

SqliteStore::SqliteStore(std::filesystem::path file, int lockWaitMilliseconds)
    : file_(std::move(file)) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) {
        db_ = Connection::openInMemory("cannot create the folder of " + file_.string() + ": " +
                                       ec.message());
        return;
    }
    lock_ = std::make_unique<CopyLock>(file_);
    if (lock_->outcome() == CopyLock::Outcome::HeldElsewhere) {
        // The other copy's saved game stays as it is; the caller decides what to say.
        heldElsewhere_ = true;
        db_ = Connection::openInMemory("");
        return;
    }
    openFile();
    db_->setLockWait(lockWaitMilliseconds);
}

void SqliteStore::openFile() {
    OpenError error;
    db_ = Connection::open(file_.string(), Access::ReadWrite, error);
    if (db_) return;
    std::error_code ec;
    if (!error.damaged && std::filesystem::exists(file_, ec)) {
        // It cannot be written (a read-only folder or file): the saved game is still
        // shown, and nothing of it can be lost.
        OpenError readError;
        db_ = Connection::open(file_.string(), Access::ReadOnly, readError);
        if (!db_) db_ = Connection::open(file_.string(), Access::Immutable, readError);
        if (db_) {
            Log::warning("store: cannot write " + file_.string() + " (" + error.message +
                         "); this run shows the saved game but cannot save");
            return;
        }
    }
    if (!error.damaged) {
        db_ = Connection::openInMemory("cannot open " + file_.string() + ": " + error.message);
        return;
    }
    std::string moveError;
    const std::optional<std::filesystem::path> aside = moveAside(file_, moveError);
    if (!aside) {
        db_ = Connection::openInMemory(file_.string() + " is damaged (" + error.message +
                                       ") and cannot be moved aside: " + moveError);
        return;
    }
    Log::warning("store: " + file_.string() + " is damaged (" + error.message + "); moved it to " +
                 aside->string() + " and started a fresh store");
    OpenError retryError;
    db_ = Connection::open(file_.string(), Access::ReadWrite, retryError);
    if (!db_)
        db_ = Connection::openInMemory("cannot create a fresh " + file_.string() + ": " +
                                       retryError.message);
}

SqliteStore::~SqliteStore() = default;

bool SqliteStore::persistent() const {
    return !db_->inMemory();
}

bool SqliteStore::writable() const {
    return db_->writable();
}

std::int32_t SqliteStore::getInt(std::string_view key, std::int32_t fallback) const {
    std::int32_t result = fallback;
    db_->readRow(key, [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) != SQLITE_INTEGER) return;
        // A value outside 32 bits can only come from an edited file: read it as absent.
        const sqlite3_int64 v = sqlite3_column_int64(row, 0);
        if (v >= std::numeric_limits<std::int32_t>::min() &&
            v <= std::numeric_limits<std::int32_t>::max()) {
            result = static_cast<std::int32_t>(v);
        }
    });
    return result;
}

bool SqliteStore::setInt(std::string_view key, std::int32_t value) {
    return db_->write(key, [value](sqlite3_stmt* s) { sqlite3_bind_int64(s, 2, value); });
}

std::string SqliteStore::getString(std::string_view key, std::string_view fallback) const {
    std::string result(fallback);
    db_->readRow(key, [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, 0));
        result = text ? std::string(text, size) : std::string();
    });
    return result;
}

bool SqliteStore::setString(std::string_view key, std::string_view value) {
    return db_->write(key, [value](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

bool SqliteStore::hasKey(std::string_view key) const {
    bool found = false;
    db_->readRow(key, [&](sqlite3_stmt*) { found = true; });
    return found;
}

bool SqliteStore::deleteKey(std::string_view key) {
    return db_->remove(key);
}

bool SqliteStore::writeTogether(std::span<const StoreWrite> writes) {
    return db_->together([&] {
        return std::all_of(writes.begin(), writes.end(),
                           [this](const StoreWrite& w) { return writeOne(w); });
    });
}

}  // namespace engine
