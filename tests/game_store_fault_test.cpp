// Games whose save store refuses writes for a while: another connection holds
// the write lock, or the disk fills. Whatever the store refused goes out with
// the next commit that works, so the file always holds the end of a frame the
// player saw: the last one committed while the fault lasts, the latest one
// after it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <tuple>

#include <unistd.h>

#include "game/shell/CLanguageControl.h"
#include "game/shell/ReadModel.h"
#include "game/shell/TextCodes.h"
#include "game_fixture.h"

namespace cb::test {
namespace {

// A disk that can fill up: an SQLite file system that passes everything to
// the real one, except that while `full` is set no file may grow.
class FillingDisk {
public:
    static FillingDisk& Get() {
        static FillingDisk disk;
        return disk;
    }
    // Becomes the default file system of new connections until Uninstall.
    void Install() {
        if (installed_) return;
        installed_ = true;
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.iVersion = 2;
        vfs_.zName = "cb-filling-disk";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = real_;
        vfs_.xOpen = &Open;
        vfs_.xDelete = [](sqlite3_vfs* v, const char* n, int s) { return Real(v)->xDelete(Real(v), n, s); };
        vfs_.xAccess = [](sqlite3_vfs* v, const char* n, int f, int* o) { return Real(v)->xAccess(Real(v), n, f, o); };
        vfs_.xFullPathname = [](sqlite3_vfs* v, const char* n, int s, char* o) {
            return Real(v)->xFullPathname(Real(v), n, s, o);
        };
        vfs_.xRandomness = [](sqlite3_vfs* v, int n, char* o) { return Real(v)->xRandomness(Real(v), n, o); };
        vfs_.xSleep = [](sqlite3_vfs* v, int us) { return Real(v)->xSleep(Real(v), us); };
        vfs_.xCurrentTime = [](sqlite3_vfs* v, double* t) { return Real(v)->xCurrentTime(Real(v), t); };
        vfs_.xGetLastError = [](sqlite3_vfs* v, int n, char* o) { return Real(v)->xGetLastError(Real(v), n, o); };
        vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* t) {
            return Real(v)->xCurrentTimeInt64(Real(v), t);
        };
        ASSERT_EQ(sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
    }
    void Uninstall() {
        if (installed_) sqlite3_vfs_unregister(&vfs_);
        installed_ = false;
        full = false;
    }

    bool full = false;
    int refusedWrites = 0;

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;  // the real file lives right after this one
    };
    static sqlite3_vfs* Real(sqlite3_vfs* v) { return static_cast<sqlite3_vfs*>(v->pAppData); }
    static sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs* v, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        File* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        const int rc = Real(v)->xOpen(Real(v), name, file->real, flags, outFlags);
        file->base.pMethods = file->real->pMethods ? &kMethods : nullptr;
        return rc;
    }
    static int Write(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
        FillingDisk& disk = Get();
        sqlite3_int64 size = 0;
        if (disk.full && R(f)->pMethods->xFileSize(R(f), &size) == SQLITE_OK && at + n > size) {
            ++disk.refusedWrites;
            return SQLITE_FULL;
        }
        return R(f)->pMethods->xWrite(R(f), data, n, at);
    }

    static const sqlite3_io_methods kMethods;
    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    bool installed_ = false;
};

const sqlite3_io_methods FillingDisk::kMethods = {
    3,
    [](sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); },
    [](sqlite3_file* f, void* d, int n, sqlite3_int64 at) { return R(f)->pMethods->xRead(R(f), d, n, at); },
    &FillingDisk::Write,
    [](sqlite3_file* f, sqlite3_int64 size) { return R(f)->pMethods->xTruncate(R(f), size); },
    [](sqlite3_file* f, int flags) { return R(f)->pMethods->xSync(R(f), flags); },
    [](sqlite3_file* f, sqlite3_int64* size) { return R(f)->pMethods->xFileSize(R(f), size); },
    [](sqlite3_file* f, int lock) { return R(f)->pMethods->xLock(R(f), lock); },
    [](sqlite3_file* f, int lock) { return R(f)->pMethods->xUnlock(R(f), lock); },
    [](sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return R(f)->pMethods->xFileControl(R(f), op, arg); },
    [](sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); },
    [](sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return R(f)->pMethods->xShmMap(R(f), page, size, extend, out);
    },
    [](sqlite3_file* f, int at, int n, int flags) { return R(f)->pMethods->xShmLock(R(f), at, n, flags); },
    [](sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); },
    [](sqlite3_file* f, int del) { return R(f)->pMethods->xShmUnmap(R(f), del); },
    [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return R(f)->pMethods->xFetch(R(f), at, n, out); },
    [](sqlite3_file* f, sqlite3_int64 at, void* p) { return R(f)->pMethods->xUnfetch(R(f), at, p); },
};

// Another program's connection that takes the write lock and keeps it.
class LockHolder {
public:
    explicit LockHolder(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    }
    ~LockHolder() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    sqlite3* db_ = nullptr;
};

enum class Fault { LockHeld, DiskFull };
void PrintTo(Fault f, std::ostream* os) { *os << (f == Fault::LockHeld ? "lock held" : "disk full"); }

struct Shown {
    std::string board, queue, score;
    bool operator==(const Shown& o) const { return board == o.board && queue == o.queue && score == o.score; }
};
std::ostream& operator<<(std::ostream& o, const Shown& s) {
    return o << s.board << " | " << s.queue << " | " << s.score;
}

// One game played frame by frame, keeping what the game held at the end of
// the last frame whose writes all reached the store.
class Tracked {
public:
    Tracked(uint64_t seed, const std::string& dir) : g(seed, dir) {}
    Game g;
    std::map<std::string, PrefValue> committed;
    int frames = 0, unsaved = 0;

    void AfterFrame() {
        ++frames;
        PlayerPrefs& p = g.ctx().prefs();
        if (p.HasPending()) {
            ++unsaved;
            return;
        }
        committed = p.All();
        // Nothing waits: the store holds exactly the game's values.
        EXPECT_EQ(g.Stored(), committed) << "frame " << frames;
    }
    void Frame() {
        g.Frames(1);
        AfterFrame();
    }
    void Settle() {
        for (int k = 0; k < 60 * 30 && !g.manager().IsSettled(); ++k) Frame();
        ASSERT_TRUE(g.manager().IsSettled());
    }
    // One move of the soak player; false when the game is over.
    bool Move() {
        Settle();
        if (g.Over()) return false;
        const int c = BotColumn(g);
        if (c < 0) return false;
        g.Press(g.PadScreen(c));
        AfterFrame();
        g.Release(g.PadScreen(c));
        AfterFrame();
        Settle();
        return !g.Over();
    }
};

// What the player sees of the game: the board, the hand and slots, the score.
Shown Showing(Game& g) { return {g.sim.BoardText(), g.sim.HandText() + " " + g.sim.QueueText(), g.sim.ScoreText()}; }

// A fresh data folder for each test, and the filling disk taken down after it.
class FaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int made = 0;
        dir_ = (std::filesystem::temp_directory_path() /
                ("citybricks-fault-" + std::to_string(::getpid()) + "-" + std::to_string(++made)))
                   .string();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void TearDown() override {
        FillingDisk::Get().Uninstall();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string dir_;
};

class StoreFault : public FaultTest, public ::testing::WithParamInterface<std::tuple<Fault, bool, int>> {};

// Three moves, the fault during one to three moves, then either the app dies
// while the fault lasts, or the fault ends, two more moves, and then it dies.
// Reopened, the store holds the last frame committed, and after the fault the
// game comes back as the player left it.
TEST_P(StoreFault, TheReopenedGameIsTheLastFrameCommitted) {
    const auto [fault, killDuringFault, seed] = GetParam();
    FillingDisk& disk = FillingDisk::Get();
    if (fault == Fault::DiskFull) disk.Install();
    std::mt19937 rng(static_cast<uint32_t>(seed) * 2654435761u);
    Shown left;
    std::map<std::string, PrefValue> committed;
    int refusedFrames = 0;
    {
        Tracked t(static_cast<uint64_t>(seed), dir_);
        t.g.BootAndAnswer();
        for (int m = 0; m < 3; ++m) t.Move();
        ASSERT_FALSE(::testing::Test::HasFailure());
        {
            std::unique_ptr<LockHolder> lock;
            if (fault == Fault::LockHeld) lock = std::make_unique<LockHolder>(dir_ + "/prefs.db");
            disk.full = fault == Fault::DiskFull;
            const int before = t.unsaved;
            const int moves = std::uniform_int_distribution<int>(1, 3)(rng);
            for (int m = 0; m < moves; ++m) t.Move();
            refusedFrames = t.unsaved - before;
            if (killDuringFault) {
                committed = t.committed;
                t.g.Kill();
            }
            disk.full = false;
        }
        if (!killDuringFault) {
            for (int m = 0; m < 2; ++m) t.Move();
            t.Settle();
            for (int k = 0; k < 61 && t.g.ctx().prefs().HasPending(); ++k) t.Frame();
            EXPECT_FALSE(t.g.ctx().prefs().HasPending());
            left = Showing(t.g);
            committed = t.committed;
            t.g.Kill();
        }
    }
    // The fault did bite: frames went by with their writes refused.
    EXPECT_GT(refusedFrames, 0);
    {
        Game g(static_cast<uint64_t>(seed), dir_);
        EXPECT_EQ(g.Stored(), committed);
        g.Boot();
        ASSERT_TRUE(g.Settle());
        if (!g.Over()) {
            ExpectStillBoard(g, "reopened");
            ExpectSavedBoardMatches(g, "reopened");
        }
        if (!killDuringFault) {
            EXPECT_EQ(Showing(g), left);
        }
    }
}

// While writes keep failing the play screen says so, and stops saying so
// once a commit goes through; a hiccup of a few frames is not worth a word.
TEST_F(FaultTest, ThePlayScreenSaysWhileProgressIsNotBeingSaved) {
    struct Case {
        const char* name;
        Fault fault;
        double seconds;  // how long the fault lasts
        bool told;
    };
    const Case cases[] = {
        {"lock held for three seconds", Fault::LockHeld, 3, true},
        {"disk full for three seconds", Fault::DiskFull, 3, true},
        {"lock held for half a second", Fault::LockHeld, 0.5, false},
        {"disk full for a second", Fault::DiskFull, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        FillingDisk& disk = FillingDisk::Get();
        if (c.fault == Fault::DiskFull) disk.Install();
        Tracked t(1, dir_);
        t.g.BootAndAnswer();
        ReadModel read(t.g.ctx());
        const std::string words = CLanguageControl::GetText(t.g.ctx(), TextCode::SAVE_NOT_SAVED);
        ASSERT_FALSE(words.empty());
        EXPECT_EQ(read.SavingNotice(), "");
        {
            std::unique_ptr<LockHolder> lock;
            if (c.fault == Fault::LockHeld) lock = std::make_unique<LockHolder>(dir_ + "/prefs.db");
            disk.full = c.fault == Fault::DiskFull;
            bool everTold = false;
            // Something to save in every frame, as a game in play has.
            for (int k = 0; k < static_cast<int>(c.seconds * 60); ++k) {
                t.g.ctx().prefs().SetInt("frame", k);
                t.Frame();
                everTold = everTold || !read.SavingNotice().empty();
            }
            EXPECT_EQ(everTold, c.told);
            if (c.told) {
                EXPECT_EQ(read.SavingNotice(), words);
            }
            disk.full = false;
        }
        for (int k = 0; k < 61 && t.g.ctx().prefs().HasPending(); ++k) t.Frame();
        t.Frame();
        EXPECT_EQ(read.SavingNotice(), "");
        EXPECT_EQ(t.g.Stored(), t.g.ctx().prefs().All());
        disk.Uninstall();
    }
}

// Two copies of the game on one data folder: the second says the game is
// already open and plays on without saving, so reopened later the game is
// the first copy's alone, not the bricks of both.
TEST_F(FaultTest, ASecondCopyOnTheSameFolderSaysSoAndSavesNothing) {
    Shown firstLeft;
    {
        Tracked first(1, dir_);
        first.g.BootAndAnswer();
        for (int m = 0; m < 3; ++m) first.Move();
        {
            Tracked second(2, dir_);
            second.g.Boot();
            ReadModel read(second.g.ctx());
            ASSERT_TRUE(second.g.Settle());
            EXPECT_EQ(read.SavingNotice(), CLanguageControl::GetText(second.g.ctx(), TextCode::SAVE_ALREADY_OPEN));
            // It opened the saved game, and plays it on its own.
            EXPECT_EQ(second.g.sim.BoardText(), first.g.sim.BoardText());
            for (int m = 0; m < 3; ++m) second.Move();
            EXPECT_NE(second.g.sim.BoardText(), first.g.sim.BoardText());
        }  // closed normally
        EXPECT_EQ(ReadModel(first.g.ctx()).SavingNotice(), "");
        first.Move();
        first.Settle();
        firstLeft = Showing(first.g);
    }  // closed normally
    Game g(1, dir_);
    g.Boot();
    ASSERT_TRUE(g.Settle());
    EXPECT_EQ(Showing(g), firstLeft);
    EXPECT_EQ(ReadModel(g.ctx()).SavingNotice(), "");
}

std::string Name(const ::testing::TestParamInfo<StoreFault::ParamType>& info) {
    const auto [fault, kill, seed] = info.param;
    return std::string(fault == Fault::LockHeld ? "LockHeld" : "DiskFull") + (kill ? "_KilledDuring" : "_Recovered") +
           "_Seed" + std::to_string(seed);
}

INSTANTIATE_TEST_SUITE_P(Trials, StoreFault,
                         ::testing::Combine(::testing::Values(Fault::LockHeld, Fault::DiskFull),
                                            ::testing::Bool(), ::testing::Range(1, 11)),
                         Name);

}  // namespace
}  // namespace cb::test
