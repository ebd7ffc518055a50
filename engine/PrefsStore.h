#pragma once
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace cb {

// One stored player-preference value.
struct PrefValue {
    enum class Type { Int, Float, String };
    Type type = Type::Int;
    int i = 0;
    float f = 0.0f;
    std::string s;

    static PrefValue Int(int v) { PrefValue p; p.type = Type::Int; p.i = v; return p; }
    static PrefValue Float(float v) { PrefValue p; p.type = Type::Float; p.f = v; return p; }
    static PrefValue String(std::string v) { PrefValue p; p.type = Type::String; p.s = std::move(v); return p; }
    bool operator==(const PrefValue& o) const {
        return type == o.type && i == o.i && f == o.f && s == o.s;
    }
};

// One write of a frame: a set value, or a deleted key (value absent).
struct PrefChange {
    std::string key;
    bool erase = false;
    PrefValue value;
};

class Log;

// The backend of the player preferences: a platform keeps the values somewhere
// durable. All changes of one frame arrive in one Commit call and must land
// together or not at all.
class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    // Reads everything stored. Entries that cannot be read are skipped and
    // reported to `log`; a store that cannot be read at all returns nothing.
    virtual std::map<std::string, PrefValue> LoadAll(Log& log) = 0;
    // Writes one frame's changes atomically.
    virtual void Commit(const std::vector<PrefChange>& changes, Log& log) = 0;
};

// A store that lives in memory only (tests, and the fallback when the real
// store cannot be opened).
class MemoryPrefsStore : public PrefsStore {
public:
    std::map<std::string, PrefValue> LoadAll(Log&) override { return values_; }
    void Commit(const std::vector<PrefChange>& changes, Log&) override {
        for (const auto& c : changes) {
            if (c.erase) values_.erase(c.key);
            else values_[c.key] = c.value;
        }
        ++commits_;
    }
    const std::map<std::string, PrefValue>& Values() const { return values_; }
    int Commits() const { return commits_; }

private:
    std::map<std::string, PrefValue> values_;
    int commits_ = 0;
};

}  // namespace cb
