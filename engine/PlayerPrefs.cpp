/*
 * Keeps the preferences in a map loaded once from the store, so reads never wait on it. Each write
 * changes the map at once and also joins a pending list, which Flush reduces to one change per key
 * and commits as a whole. A refused commit leaves that list waiting and spaces out the next tries,
 * while a count of unsaved frames feeds Warning.
 */
#include "engine/PlayerPrefs.h"

#include <climits>

#include "engine/Log.h"

namespace cb {

namespace {
const char* TypeName(PrefValue::Type t) {
    switch (t) {
        case PrefValue::Type::Int: return "int";
        case PrefValue::Type::Float: return "float";
        case PrefValue::Type::String: return "string";
    }
    return "?";
}
}  // namespace

PlayerPrefs::PlayerPrefs(PrefsStore& store, Log& log) : store_(store), log_(log) { values_ = store_.LoadAll(log_); }

// The pointer leads into `values_`, so it holds only until that key is erased; the getters copy
// from it at once.
const PrefValue* PlayerPrefs::Find(const std::string& key, PrefValue::Type want) const {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    if (it->second.type != want) {
        // A value of another type reads as the default; say so once per key.
        if (warned_.insert(key).second)
            log_.Warn("pref " + key + " holds a " + TypeName(it->second.type) + ", read as " + TypeName(want) +
                      ": using the default");
        return nullptr;
    }
    return &it->second;
}

int PlayerPrefs::GetInt(const std::string& key, int def) const {
    const PrefValue* v = Find(key, PrefValue::Type::Int);
    return v ? v->i : def;
}
float PlayerPrefs::GetFloat(const std::string& key, float def) const {
    const PrefValue* v = Find(key, PrefValue::Type::Float);
    return v ? v->f : def;
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) const {
    const PrefValue* v = Find(key, PrefValue::Type::String);
    return v ? v->s : def;
}

void PlayerPrefs::Put(const std::string& key, PrefValue v) {
    // The new value may have another type, so a later mismatch on this key is worth a fresh
    // warning.
    warned_.erase(key);
    values_[key] = v;
    pending_.push_back({key, false, std::move(v)});
}
void PlayerPrefs::SetInt(const std::string& key, int v) { Put(key, PrefValue::Int(v)); }
void PlayerPrefs::SetFloat(const std::string& key, float v) { Put(key, PrefValue::Float(v)); }
void PlayerPrefs::SetString(const std::string& key, const std::string& v) { Put(key, PrefValue::String(v)); }
bool PlayerPrefs::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void PlayerPrefs::DeleteKey(const std::string& key) {
    // A key absent from the map adds no change, so deleting it twice gives the store nothing to
    // do.
    if (values_.erase(key)) pending_.push_back({key, true, {}});
}
void PlayerPrefs::DeleteAll() {
    for (auto& [k, v] : values_) pending_.push_back({k, true, {}});
    values_.clear();
}

void PlayerPrefs::Flush() {
    if (pending_.empty()) return;
    // Counted before the wait below, so frames that skip their try still bring the warning closer.
    if (framesUnsaved_ < INT_MAX) ++framesUnsaved_;
    if (skipFlushes_ > 0) {
        --skipFlushes_;
        return;
    }
    // Keep only the last change of each key, in the order of those last changes.
    std::map<std::string, size_t> last;
    // Writes a=1, b=2, a=3 leave a at 2 and b at 1, so b=2 goes out first, then a=3.
    for (size_t i = 0; i < pending_.size(); ++i) last[pending_[i].key] = i;
    std::vector<PrefChange> out;
    out.reserve(last.size());
    for (size_t i = 0; i < pending_.size(); ++i)
        if (last[pending_[i].key] == i) out.push_back(std::move(pending_[i]));
    // The first refusal of a run is logged; the retries would only repeat it.
    Log quiet;
    if (store_.Commit(out, failedFlushes_ == 0 ? log_ : quiet)) {
        if (failedFlushes_ > 0)
            log_.Warn("preferences: saved again after " + std::to_string(failedFlushes_) + " refused attempt(s)");
        pending_.clear();
        failedFlushes_ = 0;
        framesUnsaved_ = 0;
        return;
    }
    // Keeping the reduced list stops repeated writes to the same keys from piling up during a long
    // refusal.
    pending_ = std::move(out);
    if (failedFlushes_ < INT_MAX) ++failedFlushes_;
    // Waits of 0, 1, 3, 7, ... frames between tries, at most 60.
    skipFlushes_ = failedFlushes_ >= 7 ? 60 : (1 << (failedFlushes_ - 1)) - 1;
}

SaveWarning PlayerPrefs::Warning() const {
    // The store's own state comes first: a memory-only store accepts commits, so the frame count
    // alone would stay at 0.
    switch (store_.Keeping()) {
        case StoreKeeping::OpenElsewhere: return SaveWarning::OpenElsewhere;
        case StoreKeeping::NotSaving: return SaveWarning::NotSaving;
        case StoreKeeping::Saves: break;
    }
    return framesUnsaved_ >= kFramesBeforeWarning ? SaveWarning::NotSaving : SaveWarning::None;
}

void PlayerPrefs::DropPending() {
    pending_.clear();
    framesUnsaved_ = 0;
    skipFlushes_ = 0;
}

}  // namespace cb
