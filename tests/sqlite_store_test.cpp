/*
 * Runs a SQLite-backed preferences store against real files in a temporary folder and compares
 * what it loads with an in-memory model or a literal map. Frames of changes go in through Commit,
 * and LoadAll reads them back from the same store or from a fresh one opened on the same path. A
 * second, raw SQLite connection plants schemas, rows, triggers and locks that the store itself
 * does not offer. Warnings collected in a Log are part of the expected result, usually none or
 * exactly one. A store must be destroyed before its path is reopened, because an open on a path
 * still held yields the in-memory fallback.
 */
#include "platform/store/SqlitePrefsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/PrefsStore.h"

namespace cb {

// Readable values in failure messages.
void PrintTo(const PrefValue& v, std::ostream* os) {
    switch (v.type) {
        case PrefValue::Type::Int: *os << "Int(" << v.i << ")"; break;
        case PrefValue::Type::Float: *os << "Float(" << v.f << ")"; break;
        // Strings over 40 bytes are cut and marked with dots, so a mismatch on the 200000-byte
        // value does not flood the test output.
        case PrefValue::Type::String:
            *os << "String(" << (v.s.size() > 40 ? v.s.substr(0, 40) + "..." : v.s) << ")";
            break;
    }
}

namespace {

using Values = std::map<std::string, PrefValue>;

// The middle field of the change is the erase flag: false here, so the value is what gets written.
PrefChange Set(std::string key, PrefValue v) { return PrefChange{std::move(key), false, std::move(v)}; }
// With the flag true the change carries only its key, and the value is left default-constructed.
PrefChange Erase(std::string key) { return PrefChange{std::move(key), true, {}}; }

// Advances the caller's state on each call, so repeated calls walk one fixed sequence for a given
// starting value. The arithmetic relies on unsigned 64-bit wraparound.
std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Takes the seed by value, so the same length and seed give the same bytes on every run and a
// failure can be repeated. Each step contributes its low byte, which may be zero or part of
// invalid UTF-8.
std::string RandomBytes(std::size_t n, std::uint64_t seed) {
    std::string s;
    while (s.size() < n) s += static_cast<char>(SplitMix64(seed) & 0xFF);
    return s;
}

// Binary mode keeps every byte as stored. A file that cannot be opened reads as an empty string,
// not as an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// With a negative offset the file is created or replaced whole; otherwise the bytes go over the
// existing ones at that offset.
void WriteFile(const std::string& path, const std::string& bytes, std::streamoff at = -1) {
    if (at < 0) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return;
    }
    // Opening for both input and output keeps the rest of the file, where output alone would
    // truncate it. The file must already exist in this mode.
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(at);
    f << bytes;
}

// A plain second connection, for arranging the file behind the store's back.
class RawDb {
public:
    explicit RawDb(const std::string& path) {
        // SQLite normally hands back a handle even when opening fails, so the message can be read
        // from it and the destructor still has something to close.
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db_);
        // Waits up to two seconds for a lock held by another connection before a statement fails
        // as busy.
        sqlite3_busy_timeout(db_, 2000);
    }
    ~RawDb() { sqlite3_close(db_); }
    // The handle is owned by this object, and a copy would close it a second time.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Runs one or several statements separated by semicolons. An SQL error marks the test as
    // failed but does not stop it.
    void Exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (err ? err : "?");
        }
        sqlite3_free(err);
    }
    // First column of the first row, as text.
    std::string Query(const std::string& sql) {
        // No row, an SQL NULL and a failed prepare all give an empty string, so a broken query
        // shows up as a mismatch in the caller's comparison. The text ends at the first NUL byte.
        sqlite3_stmt* st = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0)) {
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
        return out;
    }
    // Inserts a row whose type and value are given as SQL literals.
    void InsertRow(const std::string& key, const std::string& typeSql, const std::string& valueSql) {
        // Type and value are pasted in as SQL source, so a test can write NULL, x'00' or 1e300
        // directly. Only the key is bound, which stores it as text whatever it contains.
        const std::string sql = "INSERT INTO prefs(key, type, value) VALUES(?1, " + typeSql + ", " +
                                valueSql + ")";
        sqlite3_stmt* st = nullptr;
        // A fatal assertion leaves only this method, and the calling test carries on. Nothing
        // leaks then, as a failed prepare leaves the statement null.
        ASSERT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << sql << ": " << sqlite3_errmsg(db_);
        sqlite3_finalize(st);
    }

private:
    sqlite3* db_ = nullptr;
};

class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/cb_store_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Only the name is fixed here. The file does not exist until a test or a store creates it.
        path_ = dir_ + "/prefs.db";
    }
    void TearDown() override {
        // The error_code overload reports trouble through its argument instead of throwing out of
        // the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Opens the store and insists that the real one came back, silently.
    std::unique_ptr<PrefsStore> OpenReal(Log& log) const {
        // Open hands back an in-memory store when the file is unusable, so a non-null result
        // proves nothing and the cast has to tell the two apart. The log must come in without
        // warnings, since the check below covers everything in it.
        std::unique_ptr<PrefsStore> store = SqlitePrefsStore::Open(path_, log);
        EXPECT_NE(dynamic_cast<SqlitePrefsStore*>(store.get()), nullptr) << path_;
        EXPECT_EQ(log.Warnings(), std::vector<std::string>{});
        return store;
    }

    // Reads what is really on disk through a new store. Call it only after other stores on the
    // path are gone.
    Values Reopened() const {
        Log log;
        // The temporary store lives until the end of this statement, so the file is closed again
        // before the values are checked.
        const Values values = OpenReal(log)->LoadAll(log);
        EXPECT_EQ(log.Warnings(), std::vector<std::string>{});
        return values;
    }

    std::string dir_;
    std::string path_;
};

TEST_F(SqliteStoreTest, CommitsSurviveReopenLikeTheMemoryStore) {
    const float kInf = std::numeric_limits<float>::infinity();
    const std::string kBig = RandomBytes(200000, 7);  // NULs and invalid UTF-8 included
    // Order inside a frame counts: "twice" must end as 2, "gone" must be absent, and "back" must
    // exist because its erase comes before its set. Erasing a key that was never set must not
    // raise a warning.
    const std::vector<std::vector<PrefChange>> frames = {
        {Set("level", PrefValue::Int(3)), Set("min", PrefValue::Int(std::numeric_limits<int>::min())),
         Set("max", PrefValue::Int(std::numeric_limits<int>::max())),
         Set("volume", PrefValue::Float(0.1f)), Set("tiny", PrefValue::Float(FLT_TRUE_MIN)),
         Set("huge", PrefValue::Float(-FLT_MAX)), Set("inf", PrefValue::Float(kInf)),
         Set("name", PrefValue::String("Mina")), Set("empty", PrefValue::String("")),
         Set("big", PrefValue::String(kBig))},
        {},  // a frame with nothing to save
        {Set("level", PrefValue::Int(4)), Erase("name"), Erase("never-set"),
         Set("volume", PrefValue::String("loud")),  // a key may change type
         Set("twice", PrefValue::Int(1)), Set("twice", PrefValue::Int(2)),
         Set("gone", PrefValue::Int(1)), Erase("gone"), Erase("back"), Set("back", PrefValue::Float(2.5f))},
    };
    // Receives the same frames as the file store and supplies the expected state after each one.
    MemoryPrefsStore model;
    {
        Log log;
        std::unique_ptr<PrefsStore> store = OpenReal(log);
        EXPECT_TRUE(store->LoadAll(log).empty());
        for (const auto& frame : frames) {
            store->Commit(frame, log);
            model.Commit(frame, log);
            // This comparison goes through the live store; the one after the block repeats it once
            // the store is destroyed and reopened.
            EXPECT_EQ(store->LoadAll(log), model.Values());
        }
        EXPECT_EQ(log.Warnings(), std::vector<std::string>{});
    }
    const Values stored = Reopened();
    EXPECT_EQ(stored, model.Values());
    // Checked against the literals and not the model, so a loss common to both stores would still
    // show.
    EXPECT_EQ(stored.at("big").s, kBig);
    EXPECT_EQ(stored.at("tiny").f, FLT_TRUE_MIN);

    // The file really is in WAL mode, as the store asked for.
    RawDb raw(path_);
    // WAL mode is recorded in the database file, so a later, unrelated connection sees it too.
    EXPECT_EQ(raw.Query("PRAGMA journal_mode"), "wal");
}

TEST_F(SqliteStoreTest, OddFloatsComeBackAsTheSameFloats) {
    {
        Log log;
        // SQLite turns a bound NaN into NULL, so a plain double binding would not bring it back.
        // The temporary store closes at the end of the statement, ahead of the reopen.
        OpenReal(log)->Commit({Set("nan", PrefValue::Float(std::nanf(""))),
                               Set("neg0", PrefValue::Float(-0.0f))},
                              log);
    }
    const Values stored = Reopened();
    ASSERT_EQ(stored.size(), 2u);
    // NaN is unequal to itself and -0.0 equals 0.0, so ordinary comparison cannot judge these two;
    // the checks use isnan and the sign bit.
    EXPECT_EQ(stored.at("nan").type, PrefValue::Type::Float);
    EXPECT_TRUE(std::isnan(stored.at("nan").f));
    EXPECT_TRUE(std::signbit(stored.at("neg0").f));
}

TEST_F(SqliteStoreTest, KeysAndValuesWithQuotesAndSqlRoundTripUnchanged) {
    // Each text serves both as a key and as a value. The one with a NUL inside needs its explicit
    // length of 10, or the string would end after "nul".
    const std::vector<std::string> texts = {
        "it's",
        "\"quoted\"",
        "'; DROP TABLE prefs; --",
        "x'); DELETE FROM prefs WHERE ('1'='1",
        "?1 :name @p $v %s",
        std::string("nul\0inside", 10),
        "",
        "back\\slash",
        "line\nbreak",
        "\xED\x95\x9C\xEA\xB8\x80",
    };
    std::vector<PrefChange> frame;
    Values want;
    for (std::size_t n = 0; n < texts.size(); ++n) {
        // The shift by 3 pairs each key with a different text: of the ten, key 0 gets text 3 and
        // key 7 wraps round to text 0.
        frame.push_back(Set(texts[n], PrefValue::String(texts[(n + 3) % texts.size()])));
        want[texts[n]] = PrefValue::String(texts[(n + 3) % texts.size()]);
        // A second key per text, with a suffix and an integer, makes 20 keys. It also shows that
        // erasing a text leaves its longer neighbour alone.
        frame.push_back(Set(texts[n] + "#n", PrefValue::Int(static_cast<int>(n))));
        want[texts[n] + "#n"] = PrefValue::Int(static_cast<int>(n));
    }
    {
        Log log;
        std::unique_ptr<PrefsStore> store = OpenReal(log);
        store->Commit(frame, log);
        store->Commit({Erase("'; DROP TABLE prefs; --#n"), Erase("it's"), Erase(texts[5])}, log);
        EXPECT_EQ(log.Warnings(), std::vector<std::string>{});
    }
    want.erase("'; DROP TABLE prefs; --#n");
    want.erase("it's");
    want.erase(texts[5]);  // the key with a NUL inside
    EXPECT_EQ(Reopened(), want);
    RawDb raw(path_);
    // Counts rows in the table itself, 20 less the 3 erased, so a leftover row that loading might
    // hide would be noticed.
    EXPECT_EQ(raw.Query("SELECT count(*) FROM prefs"), std::to_string(want.size()));
}

TEST_F(SqliteStoreTest, RowsWhoseTypeAndValueDisagreeAreSkippedOneWarningEach) {
    const Values good = {{"i", PrefValue::Int(5)}, {"f", PrefValue::Float(0.5f)},
                         {"s", PrefValue::String("ok")}};
    {
        Log log;
        std::unique_ptr<PrefsStore> store = OpenReal(log);
        std::vector<PrefChange> frame;
        for (const auto& [k, v] : good) frame.push_back(Set(k, v));
        store->Commit(frame, log);
    }
    RawDb raw(path_);
    // The type codes are whatever the store wrote for the good rows.
    const std::string kInt = raw.Query("SELECT type FROM prefs WHERE key = 'i'");
    const std::string kFloat = raw.Query("SELECT type FROM prefs WHERE key = 'f'");
    const std::string kString = raw.Query("SELECT type FROM prefs WHERE key = 's'");
    struct Bad {
        const char* key;
        std::string type;
        const char* value;
    };
    // Each row breaks one rule about type or value. The out-of-range ones have the right storage
    // class but do not fit: 1099511627776 is 2^40, past a 32-bit int, and 1e300 is past the
    // largest float, about 3.4e38.
    const Bad bad[] = {
        {"int_as_text", kInt, "'12'"},          {"int_as_real", kInt, "1.5"},
        {"int_beyond_32_bits", kInt, "1099511627776"}, {"int_null", kInt, "NULL"},
        {"float_as_text", kFloat, "'x'"},       {"float_as_int", kFloat, "3"},
        {"float_beyond_range", kFloat, "1e300"}, {"float_as_blob", kFloat, "x'00'"},
        {"string_as_int", kString, "5"},        {"string_as_blob", kString, "x'414243'"},
        {"string_null", kString, "NULL"},       {"unknown_type", "99", "1"},
        {"type_as_text", "'int'", "1"},         {"type_as_real", "1.5", "1"},
    };
    for (const Bad& b : bad) raw.InsertRow(b.key, b.type, b.value);
    // InsertRow binds its key as text, so a key stored as a blob has to be written as a literal
    // here. Its warning is expected under the name blob_key.
    raw.Exec("INSERT INTO prefs(key, type, value) VALUES(x'626c6f625f6b6579', " + kInt + ", 1)");

    Log log;
    std::unique_ptr<PrefsStore> store = SqlitePrefsStore::Open(path_, log);
    ASSERT_NE(dynamic_cast<SqlitePrefsStore*>(store.get()), nullptr);
    // Opening must stay quiet about bad rows; they are reported by the load that follows.
    ASSERT_EQ(log.Warnings(), std::vector<std::string>{});
    EXPECT_EQ(store->LoadAll(log), good);

    std::vector<std::string> badKeys = {"blob_key"};
    for (const Bad& b : bad) badKeys.push_back(b.key);
    // The total and the per-key count work together: 14 table rows plus the blob key make 15
    // warnings, and each key is named in exactly one.
    EXPECT_EQ(log.Warnings().size(), badKeys.size());
    for (const std::string& key : badKeys) {
        int mentions = 0;
        // The quotes around the key keep one name from matching inside a longer one.
        for (const std::string& w : log.Warnings()) mentions += w.find("'" + key + "'") != std::string::npos;
        EXPECT_EQ(mentions, 1) << key;
    }
}

// Each case makes one write of the frame fail inside the transaction.
TEST_F(SqliteStoreTest, FailedCommitRollsBackWholeFrameAndStoreKeepsWorking) {
    struct Case {
        const char* name;
        const char* trigger;
    };
    // ABORT undoes the failing statement and leaves the transaction open, while ROLLBACK ends the
    // transaction at once, so the store must cope with finding none left to roll back. The third
    // trigger is aimed at the frame's erase.
    const Case cases[] = {
        {"insert aborted",
         "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'refused' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END"},
        {"insert rolls the transaction back itself",
         "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'refused' "
         "BEGIN SELECT RAISE(ROLLBACK, 'refused'); END"},
        {"delete aborted",
         "CREATE TRIGGER refuse BEFORE DELETE ON prefs WHEN OLD.key = 'refused' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path_);
        Log log;
        std::unique_ptr<PrefsStore> store = OpenReal(log);
        // The row "refused" goes in before the trigger exists, because a delete trigger fires only
        // for a row that is there.
        store->Commit({Set("a", PrefValue::Int(1)), Set("refused", PrefValue::Int(0))}, log);
        const Values before = store->LoadAll(log);
        RawDb raw(path_);
        raw.Exec(c.trigger);

        // The refused key has writes before and after it in the frame, so a partial commit would
        // show as a changed "a" or a new "b" or "c".
        EXPECT_FALSE(store->Commit({Set("a", PrefValue::Int(2)), Set("b", PrefValue::Int(2)),
                                    Set("refused", PrefValue::Int(2)), Erase("refused"), Set("c", PrefValue::Int(2))},
                                   log));
        EXPECT_EQ(log.Warnings().size(), 1u);
        EXPECT_EQ(store->LoadAll(log), before);

        raw.Exec("DROP TRIGGER refuse");
        log.ClearWarnings();
        // Uses the same store object, which shows that the failed transaction was not left open.
        EXPECT_TRUE(store->Commit({Set("a", PrefValue::Int(3)), Erase("refused")}, log));
        EXPECT_EQ(log.Warnings(), std::vector<std::string>{});
        EXPECT_EQ(store->LoadAll(log), (Values{{"a", PrefValue::Int(3)}}));
    }
}

TEST_F(SqliteStoreTest, CommitWhileAnotherWriterHoldsTheLockIsRefusedWithAWarning) {
    Log log;
    std::unique_ptr<PrefsStore> store = OpenReal(log);
    store->Commit({Set("a", PrefValue::Int(1))}, log);
    RawDb raw(path_);
    // Takes the write lock without changing anything, so the store's commit cannot start its own
    // write while this transaction lasts.
    raw.Exec("BEGIN IMMEDIATE");
    EXPECT_FALSE(store->Commit({Set("a", PrefValue::Int(2)), Set("b", PrefValue::Int(2))}, log));
    EXPECT_EQ(log.Warnings().size(), 1u);
    raw.Exec("ROLLBACK");
    // The refused frame is dropped, not queued: "a" is still 1 once the lock is free, and stays 1
    // after the next commit.
    EXPECT_EQ(store->LoadAll(log), (Values{{"a", PrefValue::Int(1)}}));

    log.ClearWarnings();
    store->Commit({Set("b", PrefValue::Int(3))}, log);
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{});
    EXPECT_EQ(store->LoadAll(log), (Values{{"a", PrefValue::Int(1)}, {"b", PrefValue::Int(3)}}));
}

// Makes the child's exit codes readable: 10 means no real store, 11 a warning during frame 1, and
// 12 that the kill never happened.
std::string DescribeStatus(int status) {
    if (WIFEXITED(status)) return "exited with " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

// A child process commits frame 1, then dies by SIGKILL at some point inside
// frame 2's transaction. Whatever point that is, frame 1 is what remains.
TEST_F(SqliteStoreTest, ProcessKilledInsideACommitLeavesThePreviousFrame) {
    const std::vector<PrefChange> frame1 = {Set("a", PrefValue::Int(1)), Set("b", PrefValue::String("one")),
                                            Set("c", PrefValue::Float(1.5f)), Set("d", PrefValue::Int(4))};
    const std::vector<PrefChange> frame2 = {Set("a", PrefValue::Int(2)),      Erase("b"),
                                            Set("c", PrefValue::String("two")), Set("e", PrefValue::Int(5)),
                                            Set("f", PrefValue::Float(6.0f)),   Erase("d")};
    MemoryPrefsStore after1;
    MemoryPrefsStore after2;
    Log modelLog;
    after1.Commit(frame1, modelLog);
    after2.Commit(frame1, modelLog);
    after2.Commit(frame2, modelLog);

    // Right after BEGIN, half way, and with every write done but no COMMIT.
    for (const std::size_t killAt : {std::size_t{0}, frame2.size() / 2, frame2.size()}) {
        // Frame 2 has six changes, so the kill comes after 0, 3 and 6 writes.
        SCOPED_TRACE("killed after " + std::to_string(killAt) + " writes");
        std::filesystem::remove(path_);
        // The parent has no store open at this point, since a SQLite connection must not be
        // carried across a fork.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Log log;
            std::unique_ptr<PrefsStore> store = SqlitePrefsStore::Open(path_, log);
            auto* sql = dynamic_cast<SqlitePrefsStore*>(store.get());
            // The child leaves through _exit, so it does not run the test program's exit handlers
            // or flush output buffers copied from the parent.
            if (!sql) _exit(10);
            sql->Commit(frame1, log);
            if (!log.Warnings().empty()) _exit(11);
            // Installed only after frame 1 is committed, so that the counts it sees belong to
            // frame 2.
            sql->SetWriteObserver([killAt](std::size_t written) {
                // SIGKILL cannot be caught, so no destructor or rollback runs and the next open
                // finds the files exactly as they were.
                if (written == killAt) kill(getpid(), SIGKILL);
            });
            sql->Commit(frame2, log);
            _exit(12);  // not reached when the observer fired
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << DescribeStatus(status);

        Log log;
        std::unique_ptr<PrefsStore> store = OpenReal(log);
        EXPECT_EQ(store->LoadAll(log), after1.Values());
        // The file is fully usable after the crash.
        store->Commit(frame2, log);
        EXPECT_EQ(store->LoadAll(log), after2.Values());
        EXPECT_EQ(log.Warnings(), std::vector<std::string>{});
    }
}

// A second copy of the game on the same folder, in this process or another
// one: it reads the save, says once that the game is open elsewhere, and
// writes nothing; once the first copy is gone the next one saves again.
TEST_F(SqliteStoreTest, ASecondCopyOnTheSameFolderPlaysOnWithoutSaving) {
    for (const bool otherProcess : {false, true}) {
        SCOPED_TRACE(otherProcess ? "first copy in another process" : "first copy in this process");
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
        const Values firstWrote = {{"a", PrefValue::Int(1)}, {"s", PrefValue::String("first")}};
        std::vector<PrefChange> firstFrame;
        for (const auto& [k, v] : firstWrote) firstFrame.push_back(Set(k, v));

        std::unique_ptr<PrefsStore> first;
        pid_t child = -1;
        if (otherProcess) {
            int ready[2];
            // The pipe lets the child report that its store is open and its frame committed; the
            // parent blocks on it before opening the second copy.
            ASSERT_EQ(pipe(ready), 0);
            child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                Log log;
                std::unique_ptr<PrefsStore> store = SqlitePrefsStore::Open(path_, log);
                if (!dynamic_cast<SqlitePrefsStore*>(store.get()) || !store->Commit(firstFrame, log)) _exit(10);
                if (write(ready[1], "x", 1) != 1) _exit(11);
                for (;;) pause();  // holds the store until killed
            }
            // With the parent's write end closed, a child that dies early makes the read return 0
            // instead of blocking for ever.
            close(ready[1]);
            char c = 0;
            ASSERT_EQ(read(ready[0], &c, 1), 1) << "the first copy did not open its store";
            close(ready[0]);
        } else {
            Log log;
            first = OpenReal(log);
            ASSERT_TRUE(first->Commit(firstFrame, log));
        }

        Log log;
        std::unique_ptr<PrefsStore> second = SqlitePrefsStore::Open(path_, log);
        ASSERT_NE(dynamic_cast<MemoryPrefsStore*>(second.get()), nullptr);
        EXPECT_EQ(second->Keeping(), StoreKeeping::OpenElsewhere);
        ASSERT_EQ(log.Warnings().size(), 1u);
        EXPECT_NE(log.Warnings()[0].find("another copy"), std::string::npos) << log.Warnings()[0];
        EXPECT_EQ(second->LoadAll(log), firstWrote);
        // The commit succeeds, but only in memory. The final comparison shows that none of these
        // three changes reached the file.
        EXPECT_TRUE(second->Commit({Set("a", PrefValue::Int(2)), Set("second", PrefValue::Int(2)), Erase("s")}, log));
        // The second copy goes away while the first still holds the store, and the first must be
        // able to save afterwards.
        second.reset();

        if (otherProcess) {
            // A copy that dies leaves no lock behind.
            kill(child, SIGKILL);
            int status = 0;
            // Waiting for the child makes sure it is really gone, and its locks with it, before
            // the file is reopened.
            ASSERT_EQ(waitpid(child, &status, 0), child);
        } else {
            Log firstLog;
            ASSERT_TRUE(first->Commit({Set("later", PrefValue::Int(3))}, firstLog));
            first.reset();
        }
        Values want = firstWrote;
        if (!otherProcess) want["later"] = PrefValue::Int(3);
        EXPECT_EQ(Reopened(), want);
    }
}

// A store whose side files refuse writes (left read-only by an earlier run,
// or made folders) reads but could never save: it is found out at open, with
// the one warning of an unusable store, and the save is shown as it is.
TEST_F(SqliteStoreTest, SideFilesThatRefuseWritesAreFoundAtOpen) {
    struct Case {
        const char* name;
        const char* suffix;
        bool folder;  // else a read-only file
    };
    const Case cases[] = {
        {"-shm is a folder", "-shm", true},
        {"-shm is a read-only file", "-shm", false},
    };
    const Values saved = {{"a", PrefValue::Int(1)}, {"s", PrefValue::String("kept")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Root may write to read-only files, so that case would prove nothing. Only this case is
        // passed over, and the folder case still runs.
        if (!c.folder && geteuid() == 0) {
            std::printf("[ skipped  ] %s: file modes do not bind root\n", c.name);
            continue;
        }
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
        {
            Log log;
            std::vector<PrefChange> frame;
            for (const auto& [k, v] : saved) frame.push_back(Set(k, v));
            // The store is closed at the end of this statement, so the side file can be replaced
            // without a connection using it.
            ASSERT_TRUE(OpenReal(log)->Commit(frame, log));
        }
        const std::string side = path_ + c.suffix;
        // Clears whatever already has this name, so that the planted folder or file is the only
        // thing there.
        std::filesystem::remove_all(side);
        if (c.folder) {
            std::filesystem::create_directory(side);
        } else {
            WriteFile(side, "");
            std::filesystem::permissions(side, std::filesystem::perms::owner_read);
        }
        Log log;
        std::unique_ptr<PrefsStore> store = SqlitePrefsStore::Open(path_, log);
        ASSERT_NE(dynamic_cast<MemoryPrefsStore*>(store.get()), nullptr);
        EXPECT_EQ(store->Keeping(), StoreKeeping::NotSaving);
        ASSERT_EQ(log.Warnings().size(), 1u);
        EXPECT_NE(log.Warnings()[0].find(path_), std::string::npos) << log.Warnings()[0];
        EXPECT_EQ(store->LoadAll(log), saved);
        EXPECT_EQ(log.Warnings().size(), 1u);
        store.reset();
        // The store is closed first, then the owner's rights are restored and the obstacle
        // removed, so the last check can open the real store and find the save unchanged.
        std::filesystem::permissions(side, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(side);
        EXPECT_EQ(Reopened(), saved);
    }
}

TEST_F(SqliteStoreTest, MissingOrEmptyFileOpensAsANewStore) {
    for (const bool emptyFileFirst : {false, true}) {
        SCOPED_TRACE(emptyFileFirst ? "empty file" : "no file");
        std::filesystem::remove(path_);
        // SQLite accepts a zero-length file as an empty database, so both rounds must behave
        // alike.
        if (emptyFileFirst) WriteFile(path_, "");
        Log log;
        std::unique_ptr<PrefsStore> store = OpenReal(log);
        EXPECT_TRUE(store->LoadAll(log).empty());
        store->Commit({Set("k", PrefValue::Int(1))}, log);
        store.reset();
        EXPECT_EQ(Reopened(), (Values{{"k", PrefValue::Int(1)}}));
    }
}

// Every way the file can be unusable ends the same: one warning, a working
// in-memory store, and (for files that are not ours) the bytes left alone.
TEST_F(SqliteStoreTest, UnusableFileFallsBackToMemoryWithOneWarning) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string& dir)> setup;  // returns the path to open
        // When true, the file must keep its exact bytes and no -wal file may appear beside it.
        bool untouched;
    };
    const auto rawSchema = [](const char* sql) {
        // Only the pointer is captured, which holds because the callers pass string literals. The
        // temporary connection closes at the end of its statement, before the path is returned.
        return [sql](const std::string& dir) {
            const std::string path = dir + "/prefs.db";
            RawDb(path).Exec(sql);
            return path;
        };
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const std::string& dir) {
             WriteFile(dir + "/prefs.db", RandomBytes(65536, 1));
             return dir + "/prefs.db";
         },
         true},
        {"a text file",
         [](const std::string& dir) {
             WriteFile(dir + "/prefs.db", "level=3\nvolume=0.5\n");
             return dir + "/prefs.db";
         },
         true},
        {"database header then garbage",
         [](const std::string& dir) {
             // The explicit length of 16 keeps the header's final NUL, and with 8176 random bytes
             // the file comes to 8192.
             WriteFile(dir + "/prefs.db", std::string("SQLite format 3\0", 16) + RandomBytes(8176, 2));
             return dir + "/prefs.db";
         },
         true},
        {"store file with a damaged page",
         [](const std::string& dir) {
             const std::string path = dir + "/prefs.db";
             {
                 Log log;
                 std::unique_ptr<PrefsStore> store = SqlitePrefsStore::Open(path, log);
                 std::vector<PrefChange> frame;
                 for (int n = 0; n < 300; ++n) {
                     // 300 values of 200 bytes make at least 60000 bytes, so the file reaches well
                     // past the range damaged below.
                     frame.push_back(Set("key" + std::to_string(n), PrefValue::String(std::string(200, 'v'))));
                 }
                 store->Commit(frame, log);
             }
             // Replaces bytes 4096 to 8191 and leaves the start of the file intact, so the damage
             // lies behind a valid header.
             WriteFile(path, RandomBytes(4096, 3), 4096);
             return path;
         },
         false},
        {"another prefs table", rawSchema("CREATE TABLE prefs(name TEXT, score INTEGER)"), true},
        {"prefs without a primary key", rawSchema("CREATE TABLE prefs(key TEXT, type INTEGER, value)"),
         true},
        {"prefs with an extra column",
         rawSchema("CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, value, extra)"), true},
        {"prefs is a view", rawSchema("CREATE VIEW prefs AS SELECT 'k' AS key, 1 AS type, 2 AS value"),
         true},
        {"another program's database",
         rawSchema("CREATE TABLE scores(name TEXT, score INTEGER); INSERT INTO scores VALUES('Ann', 3)"), true},
        {"our table beside another program's",
         rawSchema("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
                   "CREATE TABLE notes(text TEXT)"),
         true},
        {"folder that does not exist",
         [](const std::string& dir) { return dir + "/no/such/folder/prefs.db"; }, false},
        {"path is a folder",
         [](const std::string& dir) {
             std::filesystem::create_directory(dir + "/prefs.db");
             return dir + "/prefs.db";
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
        const std::string path = c.setup(dir_);
        // Taken after the setup has closed the file and before the store opens it, so any
        // difference later comes from the store.
        const std::string bytesBefore = c.untouched ? ReadFile(path) : "";

        Log log;
        std::unique_ptr<PrefsStore> store = SqlitePrefsStore::Open(path, log);
        ASSERT_NE(dynamic_cast<MemoryPrefsStore*>(store.get()), nullptr);
        EXPECT_EQ(store->Keeping(), StoreKeeping::NotSaving);  // the play screen says so
        ASSERT_EQ(log.Warnings().size(), 1u);
        EXPECT_NE(log.Warnings()[0].find(path), std::string::npos) << log.Warnings()[0];

        store->Commit({Set("k", PrefValue::Int(1))}, log);
        // Exactly one key is expected, so nothing from the unusable file may leak into the
        // fallback, not even from the damaged store.
        EXPECT_EQ(store->LoadAll(log), (Values{{"k", PrefValue::Int(1)}}));
        EXPECT_EQ(log.Warnings().size(), 1u);
        if (c.untouched) {
            EXPECT_EQ(ReadFile(path), bytesBefore);
            EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
        }
    }
}

}  // namespace
}  // namespace cb
