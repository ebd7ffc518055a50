// Player preferences: reads see writes at once, each frame's writes reach the
// store together, and a value of another type reads as the default.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Context.h"

namespace cb {
namespace {

constexpr double kFrame = 1.0 / 60;

// A memory store that also keeps every commit it took, and refuses commits
// (as a locked or full store does) while `refuse` is set.
class RecordingStore : public MemoryPrefsStore {
public:
    std::vector<std::vector<PrefChange>> commits;
    bool refuse = false;
    int refused = 0;
    bool Commit(const std::vector<PrefChange>& changes, Log& log) override {
        if (refuse) {
            ++refused;
            log.Warn("refused");
            return false;
        }
        commits.push_back(changes);
        return MemoryPrefsStore::Commit(changes, log);
    }
};

class Hook : public Behaviour {
public:
    std::function<void()> onUpdate, onDestroy;
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy();
    }
};

class PrefsTest : public ::testing::Test {
public:
    RecordingStore store;
    PlatformServices Platform() {
        PlatformServices p;
        p.store = &store;
        return p;
    }
    std::unique_ptr<Context> ctx = std::make_unique<Context>(Platform());
    PlayerPrefs& prefs() { return ctx->prefs(); }
    const std::vector<std::string>& warnings() { return ctx->log.Warnings(); }
    void Reopen() { ctx = std::make_unique<Context>(Platform()); }
};

TEST_F(PrefsTest, AReadSeesTheWriteJustBefore) {
    prefs().SetInt("level", 7);
    prefs().SetFloat("volume", 0.35f);
    prefs().SetString("lang", "Deutsch");
    EXPECT_EQ(prefs().GetInt("level"), 7);
    EXPECT_EQ(prefs().GetFloat("volume"), 0.35f);
    EXPECT_EQ(prefs().GetString("lang"), "Deutsch");
    prefs().SetInt("level", 8);
    EXPECT_EQ(prefs().GetInt("level"), 8);
    prefs().DeleteKey("level");
    EXPECT_FALSE(prefs().HasKey("level"));
    EXPECT_EQ(prefs().GetInt("level", -1), -1);
    EXPECT_EQ(store.Commits(), 0);  // nothing reaches the store within the frame
    EXPECT_TRUE(warnings().empty());
}

TEST_F(PrefsTest, AValueOfAnotherTypeReadsAsTheDefaultWithOneWarning) {
    using T = PrefValue::Type;
    struct Case {
        T stored, read;
    };
    const std::vector<Case> cases = {
        {T::Int, T::Float},    {T::Int, T::String},   {T::Float, T::Int},
        {T::Float, T::String}, {T::String, T::Int},   {T::String, T::Float},
    };
    auto store = [](PlayerPrefs& p, T t) {
        if (t == T::Int) p.SetInt("k", 3);
        if (t == T::Float) p.SetFloat("k", 2.5f);
        if (t == T::String) p.SetString("k", "x");
    };
    // Reads as the default, and tells whether it did.
    auto readsDefault = [](PlayerPrefs& p, T t) {
        if (t == T::Int) return p.GetInt("k", -7) == -7;
        if (t == T::Float) return p.GetFloat("k", -7.5f) == -7.5f;
        return p.GetString("k", "def") == "def";
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(int(c.stored)) + " read " + std::to_string(int(c.read)));
        Reopen();
        store(prefs(), c.stored);
        EXPECT_TRUE(readsDefault(prefs(), c.read));
        EXPECT_EQ(warnings().size(), 1u);
        EXPECT_TRUE(readsDefault(prefs(), c.read));
        EXPECT_EQ(warnings().size(), 1u);  // once per key, not per read
        EXPECT_TRUE(prefs().HasKey("k"));
        EXPECT_FALSE(readsDefault(prefs(), c.stored));  // its own type still reads
        EXPECT_EQ(warnings().size(), 1u);
        ctx->Frame(kFrame);
    }
}

TEST_F(PrefsTest, AValueLoadedFromTheStoreIsCheckedTheSameWay) {
    prefs().SetString("best", "12");
    ctx->Frame(kFrame);
    Reopen();
    EXPECT_EQ(prefs().GetInt("best", 0), 0);
    EXPECT_EQ(warnings().size(), 1u);
    // Written again with the right type, it reads and warns no more.
    prefs().SetInt("best", 12);
    EXPECT_EQ(prefs().GetInt("best", 0), 12);
    EXPECT_EQ(warnings().size(), 1u);
}

TEST_F(PrefsTest, EachFramesWritesReachTheStoreInOneCommit) {
    struct Case {
        const char* name;
        std::function<void(PrefsTest&)> frame1, frame2;
        int commitsAfter1, commitsAfter2;
        std::map<std::string, int> stored;  // ints in the store at the end
    };
    auto none = [](PrefsTest&) {};
    const std::vector<Case> cases = {
        {"many writes, one commit",
         [](PrefsTest& t) {
             t.prefs().SetInt("a", 1);
             t.prefs().SetInt("b", 2);
             t.prefs().SetInt("c", 3);
         },
         none, 1, 1, {{"a", 1}, {"b", 2}, {"c", 3}}},
        {"no writes, no commit", none, none, 0, 0, {}},
        {"writes in two frames, two commits", [](PrefsTest& t) { t.prefs().SetInt("a", 1); },
         [](PrefsTest& t) { t.prefs().SetInt("b", 2); }, 1, 2, {{"a", 1}, {"b", 2}}},
        {"the last write of a key wins",
         [](PrefsTest& t) {
             t.prefs().SetInt("a", 1);
             t.prefs().SetInt("a", 2);
             t.prefs().SetInt("a", 3);
         },
         none, 1, 1, {{"a", 3}}},
        {"written then deleted: gone",
         [](PrefsTest& t) {
             t.prefs().SetInt("a", 1);
             t.prefs().SetInt("b", 1);
             t.prefs().DeleteKey("a");
         },
         none, 1, 1, {{"b", 1}}},
        {"deleted everything, then wrote one",
         [](PrefsTest& t) {
             t.prefs().SetInt("a", 1);
             t.prefs().SetInt("b", 1);
         },
         [](PrefsTest& t) {
             t.prefs().DeleteAll();
             t.prefs().SetInt("b", 5);
         },
         1, 2, {{"b", 5}}},
        {"deleting a missing key writes nothing", [](PrefsTest& t) { t.prefs().DeleteKey("none"); }, none, 0, 0,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store = RecordingStore();
        Reopen();
        c.frame1(*this);
        EXPECT_EQ(store.Commits(), 0);
        ctx->Frame(kFrame);
        EXPECT_EQ(store.Commits(), c.commitsAfter1);
        c.frame2(*this);
        ctx->Frame(kFrame);
        ctx->Frame(kFrame);  // a frame without writes adds nothing
        EXPECT_EQ(store.Commits(), c.commitsAfter2);
        std::map<std::string, int> stored;
        for (const auto& [k, v] : store.Values()) stored[k] = v.i;
        EXPECT_EQ(stored, c.stored);
        // One change per key and commit.
        for (const auto& commit : store.commits) {
            std::map<std::string, int> seen;
            for (const auto& ch : commit) EXPECT_EQ(++seen[ch.key], 1) << ch.key;
        }
    }
}

TEST_F(PrefsTest, WritesFromEveryPartOfAFrameShareItsCommit) {
    ctx->RegisterScene("next", [](Context&) {});
    GameObject* o = ctx->CreateObject("o");
    auto* hook = o->AddComponent<Hook>();
    hook->onUpdate = [&] {
        if (ctx->time().frameCount != 2) return;
        prefs().SetInt("update", 1);
        hook->Invoke("call", 0, [&] { prefs().SetInt("delayed call", 1); });
        ctx->tweens.NewSequence().AppendCallback([&] { prefs().SetInt("tween", 1); });
        ctx->LoadScene("next");
    };
    hook->onDestroy = [&] { prefs().SetInt("destroy", 1); };
    prefs().SetInt("before the first frame", 1);
    ctx->Frame(kFrame);
    EXPECT_EQ(store.Commits(), 1);
    ctx->Frame(kFrame);
    ASSERT_EQ(store.Commits(), 2);
    std::map<std::string, int> second;
    for (const auto& ch : store.commits[1]) second[ch.key] = ch.value.i;
    EXPECT_EQ(second, (std::map<std::string, int>{{"update", 1}, {"delayed call", 1}, {"tween", 1}, {"destroy", 1}}));
}

TEST_F(PrefsTest, CommittedValuesComeBackAndUnfinishedFramesDoNot) {
    prefs().SetInt("coins", 40);
    prefs().SetFloat("music", 0.5f);
    prefs().SetString("name", "Ann");
    ctx->Frame(kFrame);
    prefs().SetInt("coins", 99);
    prefs().DropPending();  // the frame never ended
    ctx->Frame(kFrame);
    Reopen();
    EXPECT_EQ(prefs().GetInt("coins"), 40);
    EXPECT_EQ(prefs().GetFloat("music"), 0.5f);
    EXPECT_EQ(prefs().GetString("name"), "Ann");
    // A context that goes away mid-frame writes nothing either.
    prefs().SetInt("coins", 1);
    Reopen();
    EXPECT_EQ(prefs().GetInt("coins"), 40);
    EXPECT_EQ(store.Commits(), 1);
}

// Each frame writes; the store refuses the frames marked 'x'. Whatever it
// refused goes out with a later commit, so after every commit the store holds
// exactly what the game holds, and between commits the end of the last
// frame it took.
TEST_F(PrefsTest, RefusedCommitsKeepTheirChangesUntilACommitGoesThrough) {
    struct Case {
        const char* name;
        std::string frames;  // '.' the store takes commits, 'x' it refuses them
        bool killAtEnd;      // the app dies after the last frame instead of going on
    };
    const std::vector<Case> cases = {
        {"one refused frame", "..x...", false},
        {"three refused frames with deletes among them", "..xxx.....", false},
        {"refused long enough to tell the player", "." + std::string(130, 'x') + "..", false},
        {"killed while refused: the last frame taken survives", "...xxxx", true},
        {"refused, taken, refused again, killed", ".xx.....xx", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store = RecordingStore();
        Reopen();
        std::map<std::string, PrefValue> taken;  // the game's values at the last commit taken
        int refusedRun = 0;
        for (size_t n = 0; n < c.frames.size(); ++n) {
            SCOPED_TRACE("frame " + std::to_string(n));
            const int v = static_cast<int>(n) + 1;
            prefs().SetInt("frame", v);
            prefs().SetString("k" + std::to_string(n % 3), std::to_string(v));
            if (n % 4 == 3) prefs().DeleteKey("k" + std::to_string((n + 1) % 3));
            store.refuse = c.frames[n] == 'x';
            const size_t before = store.commits.size();
            ctx->Frame(kFrame);
            if (store.commits.size() > before) taken = prefs().All();
            EXPECT_EQ(store.Values(), taken);
            refusedRun = store.refuse ? refusedRun + 1 : 0;
            if (refusedRun >= PlayerPrefs::kFramesBeforeWarning) {
                EXPECT_EQ(prefs().Warning(), SaveWarning::NotSaving);
            } else if (refusedRun == 0 && !prefs().HasPending()) {
                EXPECT_EQ(prefs().Warning(), SaveWarning::None);
            }
        }
        // Retries back off: a refused run of 130 frames meets the store no more than a dozen times.
        EXPECT_LE(store.refused, 12);
        if (c.killAtEnd) {
            prefs().DropPending();
            Reopen();
            EXPECT_EQ(prefs().All(), taken);
            continue;
        }
        // Going on, the waiting changes reach the store within a second.
        store.refuse = false;
        for (int k = 0; k < 61 && prefs().HasPending(); ++k) ctx->Frame(kFrame);
        EXPECT_FALSE(prefs().HasPending());
        EXPECT_EQ(store.Values(), prefs().All());
        EXPECT_EQ(prefs().Warning(), SaveWarning::None);
        // One warning for the refused run and one when saving works again, not one per try.
        if (store.refused > 0) {
            EXPECT_EQ(warnings().size(), 2u);
        }
    }
}

// Before the app goes, what waits is offered to the store at once, even while
// the retries after refusals would still be waiting.
TEST_F(PrefsTest, TheLastFlushBeforeTheAppGoesDoesNotWaitForTheNextRetry) {
    store.refuse = true;
    for (int k = 0; k < 5; ++k) {
        prefs().SetInt("frame", k);
        ctx->Frame(kFrame);
    }
    store.refuse = false;
    prefs().Flush();  // at a frame's end it would still wait
    EXPECT_TRUE(prefs().HasPending());
    prefs().FlushNow();
    EXPECT_FALSE(prefs().HasPending());
    EXPECT_EQ(store.Values(), prefs().All());
}

}  // namespace
}  // namespace cb
