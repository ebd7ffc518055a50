#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/PrefsStore.h"

namespace cb {

class Log;

// What the player should be told about their progress.
enum class SaveWarning {
    None,           // progress is being saved
    NotSaving,      // the store cannot be used, or has refused every write for a while
    OpenElsewhere,  // another copy of the game holds the save: this one plays without saving
};

// The key-value player preferences of one game. Reads see writes at once; all
// writes of a frame reach the store together when the frame ends (Flush).
class PlayerPrefs {
public:
    PlayerPrefs(PrefsStore& store, Log& log);

    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;
    void SetInt(const std::string& key, int v);
    void SetFloat(const std::string& key, float v);
    void SetString(const std::string& key, const std::string& v);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Ends the frame: one transaction with everything written since the last
    // commit that went through. When the store refuses it, the changes stay
    // pending and go out with a later frame's, so the store always holds the
    // end of a frame the player saw. After refusals the next tries come less
    // often (at most one a second), since each may wait on a lock.
    void Flush();
    // Offers what waits to the store at once, whatever the wait after
    // refusals: for the moment before the app goes.
    void FlushNow() {
        skipFlushes_ = 0;
        Flush();
    }
    // Forgets unflushed writes (a crash before the frame ended).
    void DropPending();
    bool HasPending() const { return !pending_.empty(); }
    // Frames ended since the store last took a commit, while changes waited (0: all saved).
    int FramesUnsaved() const { return framesUnsaved_; }
    SaveWarning Warning() const;

    // Refused commits for this many frames in a row make progress "not being saved".
    static constexpr int kFramesBeforeWarning = 120;

    const std::map<std::string, PrefValue>& All() const { return values_; }

private:
    const PrefValue* Find(const std::string& key, PrefValue::Type want) const;
    void Put(const std::string& key, PrefValue v);

    PrefsStore& store_;
    Log& log_;
    std::map<std::string, PrefValue> values_;
    std::vector<PrefChange> pending_;
    mutable std::set<std::string> warned_;
    int failedFlushes_ = 0;   // refused commits in a row
    int framesUnsaved_ = 0;   // frames ended since then
    int skipFlushes_ = 0;     // frames to wait before the next try
};

}  // namespace cb
