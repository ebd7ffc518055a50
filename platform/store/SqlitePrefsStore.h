#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/PrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cb {

class Log;

// Player preferences kept in one SQLite file, table
//   prefs(key TEXT PRIMARY KEY, type INTEGER, value) WITHOUT ROWID
// in WAL mode with synchronous=NORMAL. Each Commit is one transaction.
class SqlitePrefsStore : public PrefsStore {
public:
    // Opens or creates the database at `path`, and locks it against other
    // copies of the game (the lock file is `path` + kLockSuffix). When it
    // cannot be used (cannot be opened or created, read-only, not a database,
    // damaged, or holding a different `prefs` table) one warning goes to
    // `log` and a MemoryPrefsStore comes back instead (StoreKeeping::NotSaving);
    // the file is then left as it is. When another copy holds the lock, one
    // warning too, and a MemoryPrefsStore holding what the file holds
    // (StoreKeeping::OpenElsewhere): this copy plays on without saving.
    static std::unique_ptr<PrefsStore> Open(const std::string& path, Log& log);
    static constexpr const char* kLockSuffix = ".lock";

    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    // Rows whose type and value disagree are skipped, one warning per key.
    std::map<std::string, PrefValue> LoadAll(Log& log) override;
    // All changes in one BEGIN IMMEDIATE ... COMMIT. On any failure the
    // transaction is rolled back, one warning is logged and false comes back.
    bool Commit(const std::vector<PrefChange>& changes, Log& log) override;

    // Called inside Commit's open transaction: with 0 just after BEGIN, then
    // with the number of changes written so far after each one. Lets a test
    // stop the process in the middle of a transaction.
    using WriteObserver = std::function<void(std::size_t written)>;
    void SetWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }

    const std::string& Path() const { return path_; }

private:
    struct Statements;
    SqlitePrefsStore(sqlite3* db, std::string path, std::unique_ptr<Statements> st, int lockFd);
    bool WriteOne(const PrefChange& change);
    void RollbackIfOpen();

    sqlite3* db_;
    std::string path_;
    std::unique_ptr<Statements> st_;
    WriteObserver observer_;
    int lockFd_;  // held for as long as the store is open
};

}  // namespace cb
