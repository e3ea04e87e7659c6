/*
 * Puts the store through its contract, then through damage, locking, a read-only folder and a
 * killed writer, using real files in temporary folders. To prove that data reached the disk, a
 * test closes one SqliteStore and opens another on the same path. The lock tests open the file
 * again through the plain sqlite3 API to play another program. Log output is judged by taking
 * Log::lastSerial() as a mark and reading the lines added since. Two tests fork; the children end
 * by _exit or a signal, so they never run the destructors of objects copied from the parent.
 */
#include "engine/platform/sqlite_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/memory_store.h"
#include "tests/engine/platform/temp_folder.h"

namespace engine {
namespace {

using testing::TempFolder;

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// string, not an error.
std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Compares file names only and does not enter subfolders. The order of the result is unspecified.
std::vector<std::filesystem::path> filesStartingWith(const std::filesystem::path& folder,
                                                     const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    }
    return found;
}

/// The store's contract, run against both stores so they cannot drift apart.
void expectStoreContract(Store& store) {
    // The two ends of the 32-bit range would expose a store that narrows a number or loses its
    // sign.
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(store.getInt("cashin"), 0) << "absent integers read as 0";
    EXPECT_EQ(store.getInt("cashin", 7), 7);
    EXPECT_EQ(store.getString("BundleIdentifier"), "") << "absent texts read as empty";
    // Reading with a default, as just done with 7, must not create the entry.
    EXPECT_FALSE(store.hasKey("cashin"));

    store.setInt("car1", kMin);
    store.setInt("car2", kMax);
    store.setString("PrivacyPolicy", "");
    // The quotes would break a statement built by pasting the text into it, and the other letters
    // check that UTF-8 comes back unchanged.
    store.setString("MoreApps", "grüße, トラック \"quoted\" 'single'");
    EXPECT_EQ(store.getInt("car1"), kMin);
    EXPECT_EQ(store.getInt("car2"), kMax);
    EXPECT_TRUE(store.hasKey("PrivacyPolicy")) << "an empty text is still an entry";
    EXPECT_EQ(store.getString("MoreApps"), "grüße, トラック \"quoted\" 'single'");

    store.setInt("level_number", 3);
    store.setInt("level_number", 4);
    EXPECT_EQ(store.getInt("level_number"), 4) << "a write replaces the value";
    EXPECT_EQ(store.getInt("Level_Number"), 0) << "keys are case-sensitive";

    // One value per key: a text written over an integer replaces it.
    store.setString("level_number", "four");
    // The key now holds text, so the integer read gives the caller's default of -1, neither the
    // old 4 nor an attempt to convert the text.
    EXPECT_EQ(store.getInt("level_number", -1), -1);
    EXPECT_EQ(store.getString("level_number"), "four");

    store.deleteKey("level_number");
    EXPECT_FALSE(store.hasKey("level_number"));
}

TEST(SqliteStoreTest, KeepsTheSameContractAsTheMemoryStore) {
    TempFolder folder;
    MemoryStore memory;
    SqliteStore sqlite(folder / "store.sqlite3");
    // A store that cannot use its file falls back to memory and could still pass the contract, so
    // this makes sure the file is really in use.
    ASSERT_TRUE(sqlite.persistent());
    {
        // Failures are reported at lines inside the shared function; the trace tells which store
        // was being checked.
        SCOPED_TRACE("memory");
        expectStoreContract(memory);
    }
    {
        SCOPED_TRACE("sqlite");
        expectStoreContract(sqlite);
    }
}

TEST(SqliteStoreTest, EntriesOutliveTheStoreAndItsMissingFolderIsCreated) {
    TempFolder folder;
    // Neither nested nor data exists yet, so the constructor has to create both levels.
    const auto file = folder / "nested/data/store.sqlite3";
    {
        SqliteStore store(file);
        store.setInt("compare", 9);
        store.setString("BundleIdentifier", "com.haulroad.game");
    }
    SqliteStore reopened(file);
    EXPECT_EQ(reopened.getInt("compare"), 9);
    EXPECT_EQ(reopened.getString("BundleIdentifier"), "com.haulroad.game");
}

/// A store file with enough entries to span many pages, then closed.
std::string realStoreBytes(const TempFolder& folder) {
    const auto file = folder / "model.sqlite3";
    {
        SqliteStore store(file);
        // 200 values of 900 bytes make at least 180,000 bytes, about 44 pages of 4096, well above
        // the 16 pages the damage test requires.
        for (int i = 0; i < 200; ++i)
            store.setString("key" + std::to_string(i), std::string(900, 'v'));
    }
    return fileBytes(file);
}

TEST(SqliteStoreTest, DamagedFileIsMovedAsideUntouchedAndAFreshStoreStarts) {
    TempFolder folder;
    const std::string good = realStoreBytes(folder);
    // Keeps the offsets used below inside the file: the overwrite covers bytes 32768 to 45055, and
    // the cut keeps the first 20480.
    ASSERT_GT(good.size(), 16u * 4096u);
    std::string overwritten = good;
    // Swaps 12288 bytes for the same number of others, so the file keeps its length and its first
    // eight pages.
    overwritten.replace(8 * 4096, 3 * 4096, 3 * 4096, '\xA5');

    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"text that is not a database", "level_number=3\ncashin=100\n"},
        {"pages overwritten in the middle", overwritten},
        {"cut off after the first pages", good.substr(0, 5 * 4096)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that exactly one file moved aside can be expected below.
        TempFolder data;
        const auto file = data.write("store.sqlite3", c.bytes);
        // Taken before the store is built, because the damage is found and logged in the
        // constructor.
        const std::uint64_t mark = Log::lastSerial();

        SqliteStore store(file);
        EXPECT_TRUE(store.persistent());
        store.setInt("cashin", 50);
        EXPECT_EQ(store.getInt("cashin"), 50);

        const auto aside = filesStartingWith(data.path(), "store.sqlite3.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fileBytes(aside[0]), c.bytes) << "the damaged file is kept as it was";
        int mentions = 0;
        for (const LogLine& line : Log::linesSince(mark)) {
            // Lines that do not name the moved file are ignored, so unrelated log output cannot
            // fail the test.
            if (line.text.find(aside[0].string()) == std::string::npos) continue;
            ++mentions;
            EXPECT_NE(line.text.find(file.string() + " is damaged"), std::string::npos)
                << line.text;
        }
        EXPECT_EQ(mentions, 1) << "logged once, with both paths";
    }
}

TEST(SqliteStoreTest, AFolderThatCannotBeMadeKeepsTheRunInMemory) {
    TempFolder folder;
    // A plain file stands where the store needs a folder. This fails for root too, whom folder
    // permissions would not stop.
    const auto blocker = folder.write("not-a-folder", "x");
    const std::uint64_t mark = Log::lastSerial();

    SqliteStore store(blocker / "store.sqlite3");
    EXPECT_FALSE(store.persistent());
    store.setInt("MNum", 2);
    EXPECT_EQ(store.getInt("MNum"), 2);
    const auto lines = Log::linesSince(mark);
    // Exactly one line also means that setInt in memory logs nothing further. The assertion stops
    // the test before lines[0] could be read from an empty list.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("in memory only"), std::string::npos) << lines[0].text;
}

// Lock waits far from how long the tool holds its lock (300 ms, or to the end), so a
// loaded machine cannot change the outcome.
constexpr int kPatientMilliseconds = 60000;
// The patient wait is 200 times the 300 ms hold, so the write should outlast it. The hasty wait
// meets a lock that is released only after the writes have returned, so it must run out.
constexpr int kHastyMilliseconds = 50;

TEST(SqliteStoreTest, AWriteWaitsWhileAnotherCopyHoldsTheLock) {
    TempFolder folder;
    const auto file = folder / "store.sqlite3";
    SqliteStore store(file, kPatientMilliseconds);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once. The insert relies on the store above having
    // already created the entries table, and it stays uncommitted until the releaser thread runs.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO entries VALUES ('compare', 5)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::thread releaser([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    const std::uint64_t mark = Log::lastSerial();
    const auto before = std::chrono::steady_clock::now();
    store.setInt("cashin", 10);
    const auto waited = std::chrono::steady_clock::now() - before;
    // The thread uses the connection until its COMMIT returns, so it must be joined before the
    // connection is closed.
    releaser.join();
    sqlite3_close(other);

    // The bound is below 300 ms because the thread may begin its sleep before the clock is read.
    EXPECT_GE(waited, std::chrono::milliseconds(200)) << "the write waited for the lock";
    EXPECT_TRUE(Log::linesSince(mark).empty()) << "and did not fail";
    EXPECT_EQ(store.getInt("cashin"), 10);
    EXPECT_EQ(store.getInt("compare"), 5);
}

TEST(SqliteStoreTest, GroupedWritesAreSavedTogether) {
    TempFolder folder;
    const auto file = folder / "store.sqlite3";
    // One group mixes an integer, a text and a removal; std::monostate as the value deletes the
    // key.
    const StoreWrite group[] = {
        {"EnableDelayForbuttonsOnDialogs", 1},
        {"StartAppID", std::string("200000000")},
        {"old", std::monostate{}},
    };
    {
        SqliteStore store(file);
        // The key has to exist first, or its absence after reopening would prove nothing about the
        // removal.
        store.setInt("old", 3);
        EXPECT_TRUE(store.writeTogether(group));
    }
    SqliteStore reopened(file);
    EXPECT_EQ(reopened.getInt("EnableDelayForbuttonsOnDialogs"), 1);
    EXPECT_EQ(reopened.getString("StartAppID"), "200000000");
    EXPECT_FALSE(reopened.hasKey("old"));
}

TEST(SqliteStoreTest, AWriteThatFindsTheFileLockedTooLongFailsAndSaysSo) {
    TempFolder folder;
    const auto file = folder / "store.sqlite3";
    SqliteStore store(file, kHastyMilliseconds);
    sqlite3* tool = nullptr;  // an outside tool that never lets go in time
    ASSERT_EQ(sqlite3_open(file.c_str(), &tool), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(tool, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    const std::uint64_t mark = Log::lastSerial();
    const StoreWrite group[] = {{"a", 1}, {"b", 2}};
    EXPECT_FALSE(store.setInt("cashin", 10));
    EXPECT_FALSE(store.writeTogether(group));
    // One line for setInt and one for the whole group, not one for each of its entries.
    EXPECT_EQ(Log::linesSince(mark).size(), 2u) << "each failure is logged";
    sqlite3_exec(tool, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(tool);
    // A refused write must not show up in the store's own reads either, even though the lock is
    // now free.
    EXPECT_FALSE(store.hasKey("cashin"));
    EXPECT_FALSE(store.hasKey("a")) << "none of the group";
    EXPECT_TRUE(store.setInt("cashin", 10)) << "and the next write goes through";
}

TEST(SqliteStoreTest, ASecondCopyFindsTheStoreInUseAndLeavesItAlone) {
    TempFolder folder;
    const auto file = folder / "store.sqlite3";
    // Held by pointer so that the test can choose when the first store closes and gives up its
    // lock.
    auto first = std::make_unique<SqliteStore>(file);
    first->setInt("level_number", 4);
    {
        SqliteStore second(file);
        EXPECT_TRUE(second.heldByAnotherCopy());
        EXPECT_FALSE(first->heldByAnotherCopy());
        // The return value is left unchecked; what counts is that the first store still reads 4.
        second.setInt("level_number", 1);
        EXPECT_EQ(first->getInt("level_number"), 4) << "the second copy never wrote the file";
    }
    first.reset();
    SqliteStore later(file);
    EXPECT_FALSE(later.heldByAnotherCopy()) << "the lock goes with the store";
    EXPECT_EQ(later.getInt("level_number"), 4);
}

/// Runs `check` in a child process as an ordinary user (root writes anywhere, so a
/// read-only folder only holds for others); true when it returned true.
bool runAsOrdinaryUser(const std::function<bool()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // The group is changed first, because after setuid gives up root the process may no longer
        // change its group. If either call fails the child exits with 3, which the caller sees as
        // false.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
        // _exit skips the copied TempFolder destructor, which would otherwise delete the folder
        // the parent is still using.
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SqliteStoreTest, AReadOnlyFolderStillShowsTheSavedGame) {
    TempFolder folder;
    const auto data = folder / "data";
    const auto file = data / "store.sqlite3";
    {
        SqliteStore store(file);
        store.setInt("cashin", 7);
    }
    // mkdtemp gives access to the owner alone, so without this the child could not even reach the
    // data folder.
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0755));
    // The folder can still be listed and entered, but no file can be created, renamed or removed
    // in it.
    std::filesystem::permissions(data, std::filesystem::perms(0555));
    const std::string before = fileBytes(file);
    const bool shown = runAsOrdinaryUser([&file] {
        SqliteStore store(file);
        const bool ok = store.persistent() && !store.writable() && store.getInt("cashin") == 7 &&
                        !store.setInt("cashin", 8) && store.getInt("cashin") == 7;
        if (!ok) std::fprintf(stderr, "read-only store: cashin %d\n", store.getInt("cashin"));
        return ok;
    });
    // Write permission must return before TempFolder cleans up, as an ordinary user could not
    // delete files from a read-only folder.
    std::filesystem::permissions(data, std::filesystem::perms(0755));
    EXPECT_TRUE(shown);
    EXPECT_EQ(fileBytes(file), before) << "nothing of it changed";
}

TEST(SqliteStoreTest, AKilledWriterLosesNoCompletedWrite) {
    TempFolder folder;
    const auto file = folder / "store.sqlite3";
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The writer: reports each write once setInt has returned, until it is killed.
        close(acks[0]);
        // Opened after the fork, since an SQLite connection must not be carried from parent to
        // child.
        SqliteStore store(file);
        for (std::int32_t i = 0;; ++i) {
            store.setInt("k" + std::to_string(i), i);
            if (write(acks[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    // The parent's copy of the write end has to go, or the final read loop would never meet the
    // end of the pipe.
    close(acks[1]);
    constexpr std::int32_t kBeforeKill = 40;
    std::int32_t completed = -1;
    std::int32_t ack = 0;
    // Numbers start at 0, so 40 reports leave completed at 39 and end the loop. It also ends if
    // the child closes the pipe early.
    while (completed + 1 < kBeforeKill && read(acks[0], &ack, sizeof ack) == sizeof ack) {
        completed = ack;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Writes the child finished before the kill landed are still in the pipe.
    while (read(acks[0], &ack, sizeof ack) == sizeof ack) completed = ack;
    close(acks[0]);
    // Confirms that the kill ended the child, not an exit of its own after a failed report.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(completed, kBeforeKill - 1);

    const std::uint64_t mark = Log::lastSerial();
    SqliteStore after(file);
    EXPECT_TRUE(after.persistent());
    EXPECT_TRUE(Log::linesSince(mark).empty()) << "the killed writer left no damage";
    // Only reported writes are checked, as one more may have been saved just before the kill. The
    // default of -1 tells a lost k0 from its real value 0.
    for (std::int32_t i = 0; i <= completed; ++i) {
        EXPECT_EQ(after.getInt("k" + std::to_string(i), -1), i) << "write " << i;
    }
}

}  // namespace
}  // namespace engine
