#include "engine/PlayerPrefs.h"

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
    warned_.erase(key);
    values_[key] = v;
    pending_.push_back({key, false, std::move(v)});
}
void PlayerPrefs::SetInt(const std::string& key, int v) { Put(key, PrefValue::Int(v)); }
void PlayerPrefs::SetFloat(const std::string& key, float v) { Put(key, PrefValue::Float(v)); }
void PlayerPrefs::SetString(const std::string& key, const std::string& v) { Put(key, PrefValue::String(v)); }
bool PlayerPrefs::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void PlayerPrefs::DeleteKey(const std::string& key) {
    if (values_.erase(key)) pending_.push_back({key, true, {}});
}
void PlayerPrefs::DeleteAll() {
    for (auto& [k, v] : values_) pending_.push_back({k, true, {}});
    values_.clear();
}

void PlayerPrefs::Flush() {
    if (pending_.empty()) return;
    // Keep only the last change of each key, in the order of those last changes.
    std::map<std::string, size_t> last;
    for (size_t i = 0; i < pending_.size(); ++i) last[pending_[i].key] = i;
    std::vector<PrefChange> out;
    out.reserve(last.size());
    for (size_t i = 0; i < pending_.size(); ++i)
        if (last[pending_[i].key] == i) out.push_back(std::move(pending_[i]));
    pending_.clear();
    store_.Commit(out, log_);
}

void PlayerPrefs::DropPending() { pending_.clear(); }

}  // namespace cb
