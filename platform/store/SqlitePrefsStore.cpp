#include "platform/store/SqlitePrefsStore.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/Log.h"

namespace cb {
namespace {

// Values of the `type` column. Stored in player files: never renumber.
constexpr std::int64_t kTypeInt = 1;
constexpr std::int64_t kTypeFloat = 2;
constexpr std::int64_t kTypeString = 3;

// A commit happens once per frame, so it may wait only briefly for another
// connection's lock before giving up on that frame.
constexpr int kBusyTimeoutMs = 200;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, CloseDb>;

struct FinalizeStmt {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

std::string ErrorOf(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Runs SQL that is fixed in this file (never built from keys or values).
// Returns an empty string on success, else the reason.
std::string Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return {};
    std::string why = err ? err : ErrorOf(db);
    sqlite3_free(err);
    return why;
}

std::string Prepare(sqlite3* db, const char* sql, StmtPtr& out) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return ErrorOf(db);
    }
    out.reset(st);
    return {};
}

std::string ColumnText(sqlite3_stmt* st, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    const int bytes = sqlite3_column_bytes(st, col);
    return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

std::string CheckIntegrity(sqlite3* db) {
    StmtPtr st;
    if (std::string why = Prepare(db, "PRAGMA integrity_check", st); !why.empty()) return why;
    const int rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW) return ErrorOf(db);
    const std::string verdict = ColumnText(st.get(), 0);
    return verdict == "ok" ? std::string() : "damaged: " + verdict;
}

constexpr const char* kColumns[] = {"key", "type", "value"};

// The table must be exactly (key PRIMARY KEY, type, value), as created above.
std::string CheckSchema(sqlite3* db) {
    StmtPtr st;
    if (std::string why = Prepare(db, "PRAGMA table_info(prefs)", st); !why.empty()) return why;
    std::size_t count = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const std::string name = ColumnText(st.get(), 1);
        const bool primary = sqlite3_column_int(st.get(), 5) != 0;
        if (count >= 3 || sqlite3_stricmp(name.c_str(), kColumns[count]) != 0 ||
            primary != (count == 0)) {
            return "table prefs has an unexpected layout";
        }
        ++count;
    }
    if (rc != SQLITE_DONE) return ErrorOf(db);
    if (count != 3) return "table prefs has an unexpected layout";
    return {};
}

// Steps a statement that returns no rows and resets it. Returns the step
// result; `why` receives the error text on failure.
int StepOnce(sqlite3* db, sqlite3_stmt* st, std::string& why) {
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) why = ErrorOf(db);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc;
}

const char* TypeName(int storage) {
    switch (storage) {
        case SQLITE_INTEGER: return "an integer";
        case SQLITE_FLOAT: return "a real";
        case SQLITE_TEXT: return "text";
        case SQLITE_BLOB: return "a blob";
        default: return "null";
    }
}

// Reads the value of the current row of `SELECT key, type, value`, or returns
// false with the reason when type and value disagree.
bool ReadValue(sqlite3_stmt* st, PrefValue& out, std::string& why) {
    if (sqlite3_column_type(st, 1) != SQLITE_INTEGER) {
        why = std::string("its type is ") + TypeName(sqlite3_column_type(st, 1));
        return false;
    }
    const std::int64_t type = sqlite3_column_int64(st, 1);
    const int storage = sqlite3_column_type(st, 2);
    switch (type) {
        case kTypeInt: {
            const std::int64_t v = sqlite3_column_int64(st, 2);
            if (storage != SQLITE_INTEGER || v < std::numeric_limits<int>::min() ||
                v > std::numeric_limits<int>::max()) {
                why = std::string("int entry holds ") + TypeName(storage) +
                      (storage == SQLITE_INTEGER ? " beyond 32 bits" : "");
                return false;
            }
            out = PrefValue::Int(static_cast<int>(v));
            return true;
        }
        case kTypeFloat: {
            // SQLite keeps a NaN as NULL, so NULL is how a stored NaN comes back.
            if (storage == SQLITE_NULL) {
                out = PrefValue::Float(std::numeric_limits<float>::quiet_NaN());
                return true;
            }
            const double v = sqlite3_column_double(st, 2);
            if (storage != SQLITE_FLOAT || (std::isfinite(v) && std::fabs(v) > FLT_MAX)) {
                why = std::string("float entry holds ") + TypeName(storage) +
                      (storage == SQLITE_FLOAT ? " beyond float range" : "");
                return false;
            }
            out = PrefValue::Float(static_cast<float>(v));
            return true;
        }
        case kTypeString:
            if (storage != SQLITE_TEXT) {
                why = std::string("string entry holds ") + TypeName(storage);
                return false;
            }
            out = PrefValue::String(ColumnText(st, 2));
            return true;
        default:
            why = "unknown type " + std::to_string(type);
            return false;
    }
}

// Whether the file is ours to use: a prefs table of our layout, or a
// database with nothing in it yet, which we may set up. Only reads, so a file
// that is not ours is refused before anything in it changes.
std::string CheckOurs(sqlite3* db) {
    StmtPtr st;
    if (std::string why = Prepare(db, "SELECT type, name FROM sqlite_master", st); !why.empty()) return why;
    bool table = false, other = false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const std::string type = ColumnText(st.get(), 0), name = ColumnText(st.get(), 1);
        if (sqlite3_stricmp(name.c_str(), "prefs") == 0) {
            if (type != "table") return "prefs is a " + type + ", not a table";
            table = true;
        } else {
            other = true;
        }
    }
    if (rc != SQLITE_DONE) return ErrorOf(db);
    if (other) return "a database of something else";
    return table ? CheckSchema(db) : std::string();
}

// One write that reaches the file and leaves the values as they were: a file
// can be read and still refuse every write (its -shm or -wal file left
// unwritable, or made a folder), and then the session would be lost.
std::string ProbeWrite(sqlite3* db) {
    std::string why = Exec(db,
                           "BEGIN IMMEDIATE;"
                           "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(x'00', 0, NULL);"
                           "DELETE FROM prefs WHERE key = x'00';"
                           "COMMIT");
    if (!why.empty() && sqlite3_get_autocommit(db) == 0) Exec(db, "ROLLBACK");
    return why.empty() ? why : "cannot write: " + why;
}

// Reads every row of `SELECT key, type, value FROM prefs` into `values`,
// skipping rows whose type and value disagree with one warning each.
void ReadRows(sqlite3* db, sqlite3_stmt* st, const std::string& path, std::map<std::string, PrefValue>& values,
              Log& log) {
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        // Storage classes first: reading a column as text converts it.
        const int keyStorage = sqlite3_column_type(st, 0);
        std::string why;
        PrefValue value;
        if (keyStorage != SQLITE_TEXT) {
            why = std::string("its key is ") + TypeName(keyStorage);
        } else if (ReadValue(st, value, why)) {
            values[ColumnText(st, 0)] = std::move(value);
            continue;
        }
        log.Warn("preferences: skipped stored entry '" + ColumnText(st, 0) + "': " + why);
    }
    if (rc != SQLITE_DONE) log.Warn("preferences: reading " + path + " stopped early: " + ErrorOf(db));
    sqlite3_reset(st);
}

// What a store file holds, read through a read-only connection that changes
// nothing in it (a missing file or table is an empty save).
std::map<std::string, PrefValue> ReadOnlyCopy(const std::string& path, Log& log) {
    std::map<std::string, PrefValue> values;
    if (access(path.c_str(), F_OK) != 0) return values;
    DbPtr db;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    db.reset(raw);
    std::string why = rc == SQLITE_OK ? std::string() : raw ? ErrorOf(raw) : sqlite3_errstr(rc);
    if (why.empty()) sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    StmtPtr select;
    if (why.empty()) why = CheckOurs(db.get());
    if (why.empty()) why = Prepare(db.get(), "SELECT key, type, value FROM prefs", select);
    if (!why.empty()) {
        log.Warn("preferences: cannot read " + path + " (" + why + ")");
        return values;
    }
    ReadRows(db.get(), select.get(), path, values, log);
    return values;
}

// The lock that keeps a second copy of the game from writing the same save:
// an exclusive flock on a file beside the store, held while the store is
// open. The system lets it go when the process ends, however it ends.
enum class LockResult { Taken, HeldElsewhere, Failed };
LockResult TakeFolderLock(const std::string& path, int& fd, std::string& why) {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot create " + path + ": " + std::strerror(errno);
        return LockResult::Failed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return LockResult::Taken;
    const int err = errno;
    ::close(fd);
    fd = -1;
    if (err == EWOULDBLOCK) return LockResult::HeldElsewhere;
    why = "cannot lock " + path + ": " + std::strerror(err);
    return LockResult::Failed;
}

}  // namespace

struct SqlitePrefsStore::Statements {
    StmtPtr select, upsert, erase, begin, commit, rollback;
};

SqlitePrefsStore::SqlitePrefsStore(sqlite3* db, std::string path, std::unique_ptr<Statements> st, int lockFd)
    : db_(db), path_(std::move(path)), st_(std::move(st)), lockFd_(lockFd) {}

SqlitePrefsStore::~SqlitePrefsStore() {
    RollbackIfOpen();
    st_.reset();
    sqlite3_close_v2(db_);
    if (lockFd_ >= 0) ::close(lockFd_);
}

std::unique_ptr<PrefsStore> SqlitePrefsStore::Open(const std::string& path, Log& log) {
    std::string why;
    int lockFd = -1;
    switch (TakeFolderLock(path + kLockSuffix, lockFd, why)) {
        case LockResult::Taken: break;
        case LockResult::Failed: break;  // why says so; the store is not used
        case LockResult::HeldElsewhere:
            log.Warn("preferences: " + path + " is in use by another copy of the game; this one plays on without saving");
            return std::make_unique<MemoryPrefsStore>(StoreKeeping::OpenElsewhere, ReadOnlyCopy(path, log));
    }
    DbPtr db;
    auto st = std::make_unique<Statements>();
    if (why.empty()) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(path.c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db.reset(raw);
        if (rc != SQLITE_OK) why = raw ? ErrorOf(raw) : sqlite3_errstr(rc);
    }
    // Each step runs only while the ones before succeeded. Everything up to
    // the layout check only reads, so a file that is not ours (not a
    // database, damaged, another program's) is refused before anything in it
    // changes.
    if (why.empty() && sqlite3_db_readonly(db.get(), "main") == 1) why = "read-only";
    if (why.empty()) sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    if (why.empty()) why = CheckIntegrity(db.get());
    if (why.empty()) why = CheckOurs(db.get());
    if (why.empty()) why = Exec(db.get(), "PRAGMA journal_mode=WAL");
    if (why.empty()) why = Exec(db.get(), "PRAGMA synchronous=NORMAL");
    if (why.empty()) why = Exec(db.get(), kCreateTable);
    if (why.empty()) why = Prepare(db.get(), "SELECT key, type, value FROM prefs", st->select);
    if (why.empty()) {
        why = Prepare(db.get(), "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)",
                      st->upsert);
    }
    if (why.empty()) why = Prepare(db.get(), "DELETE FROM prefs WHERE key = ?1", st->erase);
    if (why.empty()) why = Prepare(db.get(), "BEGIN IMMEDIATE", st->begin);
    if (why.empty()) why = Prepare(db.get(), "COMMIT", st->commit);
    if (why.empty()) why = Prepare(db.get(), "ROLLBACK", st->rollback);
    // The file is ours and reads; it must take writes too. If not, the game
    // still shows what it holds, and says progress is not being saved.
    std::map<std::string, PrefValue> readable;
    if (why.empty()) {
        why = ProbeWrite(db.get());
        if (!why.empty()) ReadRows(db.get(), st->select.get(), path, readable, log);
    }

    if (!why.empty()) {
        st.reset();
        db.reset();
        if (lockFd >= 0) ::close(lockFd);
        log.Warn("preferences: cannot use " + path + " (" + why +
                 "); they are kept in memory for this session only");
        return std::make_unique<MemoryPrefsStore>(StoreKeeping::NotSaving, std::move(readable));
    }
    return std::unique_ptr<PrefsStore>(new SqlitePrefsStore(db.release(), path, std::move(st), lockFd));
}

std::map<std::string, PrefValue> SqlitePrefsStore::LoadAll(Log& log) {
    std::map<std::string, PrefValue> values;
    ReadRows(db_, st_->select.get(), path_, values, log);
    return values;
}

bool SqlitePrefsStore::WriteOne(const PrefChange& change) {
    std::string ignored;
    if (change.erase) {
        sqlite3_stmt* st = st_->erase.get();
        sqlite3_bind_text64(st, 1, change.key.data(), change.key.size(), SQLITE_STATIC, SQLITE_UTF8);
        return StepOnce(db_, st, ignored) == SQLITE_DONE;
    }
    sqlite3_stmt* st = st_->upsert.get();
    const PrefValue& v = change.value;
    int rc = sqlite3_bind_text64(st, 1, change.key.data(), change.key.size(), SQLITE_STATIC,
                                 SQLITE_UTF8);
    switch (v.type) {
        case PrefValue::Type::Int:
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st, 2, kTypeInt);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 3, v.i);
            break;
        case PrefValue::Type::Float:
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st, 2, kTypeFloat);
            if (rc == SQLITE_OK) rc = sqlite3_bind_double(st, 3, static_cast<double>(v.f));
            break;
        case PrefValue::Type::String:
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st, 2, kTypeString);
            if (rc == SQLITE_OK) {
                rc = sqlite3_bind_text64(st, 3, v.s.data(), v.s.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
            break;
    }
    if (rc != SQLITE_OK) {
        sqlite3_clear_bindings(st);
        return false;
    }
    return StepOnce(db_, st, ignored) == SQLITE_DONE;
}

void SqlitePrefsStore::RollbackIfOpen() {
    if (sqlite3_get_autocommit(db_) != 0) return;  // no transaction open
    std::string ignored;
    StepOnce(db_, st_->rollback.get(), ignored);
}

bool SqlitePrefsStore::Commit(const std::vector<PrefChange>& changes, Log& log) {
    if (changes.empty()) return true;
    std::string why;
    if (StepOnce(db_, st_->begin.get(), why) != SQLITE_DONE) {
        log.Warn("preferences: could not start saving " + std::to_string(changes.size()) +
                 " change(s), they wait for the next frame: " + why);
        return false;
    }
    if (observer_) observer_(0);
    for (std::size_t n = 0; n < changes.size(); ++n) {
        if (!WriteOne(changes[n])) {
            why = ErrorOf(db_);
            RollbackIfOpen();
            log.Warn("preferences: saving '" + changes[n].key + "' failed, none of this frame's " +
                     std::to_string(changes.size()) + " change(s) were saved yet: " + why);
            return false;
        }
        if (observer_) observer_(n + 1);
    }
    if (StepOnce(db_, st_->commit.get(), why) != SQLITE_DONE) {
        RollbackIfOpen();
        log.Warn("preferences: committing " + std::to_string(changes.size()) +
                 " change(s) failed, none were saved yet: " + why);
        return false;
    }
    return true;
}

}  // namespace cb
