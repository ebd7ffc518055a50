#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/PrefsStore.h"

namespace cb {

class Log;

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

    // Ends the frame: one transaction with everything written since the last flush.
    void Flush();
    // Forgets unflushed writes (a crash before the frame ended).
    void DropPending();
    bool HasPending() const { return !pending_.empty(); }

    const std::map<std::string, PrefValue>& All() const { return values_; }

private:
    const PrefValue* Find(const std::string& key, PrefValue::Type want) const;
    void Put(const std::string& key, PrefValue v);

    PrefsStore& store_;
    Log& log_;
    std::map<std::string, PrefValue> values_;
    std::vector<PrefChange> pending_;
    mutable std::set<std::string> warned_;
};

}  // namespace cb
