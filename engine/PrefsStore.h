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

// Whether a store keeps the player's progress beyond this session.
enum class StoreKeeping {
    Saves,          // commits reach the device's storage
    NotSaving,      // the storage could not be used: this session lives in memory
    OpenElsewhere,  // another copy of the game holds the save: this one does not write it
};

// The backend of the player preferences: a platform keeps the values somewhere
// durable. All changes of one frame arrive in one Commit call and must land
// together or not at all.
class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    // Reads everything stored. Entries that cannot be read are skipped and
    // reported to `log`; a store that cannot be read at all returns nothing.
    virtual std::map<std::string, PrefValue> LoadAll(Log& log) = 0;
    // Writes one frame's changes atomically. False when nothing of them was
    // written (the caller keeps them and offers them again with the next frame).
    virtual bool Commit(const std::vector<PrefChange>& changes, Log& log) = 0;
    virtual StoreKeeping Keeping() const { return StoreKeeping::Saves; }
};

// A store that lives in memory only: tests, and the stand-in for a store that
// cannot be used (then `keeping` says why, and `values` may hold what could
// still be read of the real one).
class MemoryPrefsStore : public PrefsStore {
public:
    MemoryPrefsStore() = default;
    explicit MemoryPrefsStore(StoreKeeping keeping, std::map<std::string, PrefValue> values = {})
        : values_(std::move(values)), keeping_(keeping) {}

    std::map<std::string, PrefValue> LoadAll(Log&) override { return values_; }
    bool Commit(const std::vector<PrefChange>& changes, Log&) override {
        for (const auto& c : changes) {
            if (c.erase) values_.erase(c.key);
            else values_[c.key] = c.value;
        }
        ++commits_;
        return true;
    }
    StoreKeeping Keeping() const override { return keeping_; }
    const std::map<std::string, PrefValue>& Values() const { return values_; }
    int Commits() const { return commits_; }

private:
    std::map<std::string, PrefValue> values_;
    StoreKeeping keeping_ = StoreKeeping::Saves;
    int commits_ = 0;
};

}  // namespace cb
