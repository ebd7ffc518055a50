/*
 * Each reader looks its key up in the preference store and returns at once when the key is absent
 * or the value sound. Everything else runs on to a common end: choose a replacement, log it
 * through Damaged, store it and return it. ReadInt stores an int and the other two store text, so
 * a repair also settles the value's type. The garbage callbacks run only when no usable value can
 * be had from the store, and may read other keys to decide.
 */
#include "game/progression/SoundPrefs.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/Context.h"

namespace cb {

bool SoundPrefs::ParseWhole(const std::string& text, long long& out) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Refuses an empty text as well as a lone sign.
    if (i == text.size()) return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        // Once v reaches 10^10 further digits are checked but dropped, so v stays below 10^11 and
        // cannot overflow. "123456789012" yields 12345678901, still far outside int, so clamping
        // to an int range gives the right end.
        if (v < 10000000000LL) v = v * 10 + (c - '0');
    }
    out = negative ? -v : v;
    return true;
}

namespace {
// Clamps in long long before narrowing; casting first could wrap a large number into the range.
int Clamp(long long v, int lo, int hi) { return static_cast<int>(std::clamp<long long>(v, lo, hi)); }

void Damaged(Context& ctx, const std::string& key, const std::string& what, const std::string& now) {
    ctx.log.Warn("stored " + key + " " + what + ": read as " + now);
}
}  // namespace

int SoundPrefs::ReadInt(Context& ctx, const std::string& key, int def, int lo, int hi,
                        const std::function<int()>& garbage) {
    const auto& all = ctx.prefs().All();
    auto it = all.find(key);
    // The default is returned as given, without a check against lo and hi.
    if (it == all.end()) return def;
    const PrefValue& v = it->second;
    int sound = 0;
    std::string what;
    switch (v.type) {
        case PrefValue::Type::Int:
            if (v.i >= lo && v.i <= hi) return v.i;
            sound = Clamp(v.i, lo, hi);
            what = "= " + std::to_string(v.i) + " is out of range";
            break;
        case PrefValue::Type::Float:
            if (std::isfinite(v.f)) {
                // The inner clamp keeps llround within what long long can hold. Halves round away
                // from zero, so 2.5 is read as 3.
                sound = Clamp(std::llround(std::clamp(static_cast<double>(v.f), -1e12, 1e12)), lo, hi);
                what = "holds a float";
            } else {
                sound = garbage();
                what = "holds a float that is no number";
            }
            break;
        case PrefValue::Type::String: {
            long long n = 0;
            // Even a text in range counts as damage here, since the key should hold an int: "7" is
            // stored back as 7.
            if (ParseWhole(v.s, n)) {
                sound = Clamp(n, lo, hi);
                what = "holds the text '" + v.s + "'";
            } else {
                sound = garbage();
                what = "holds the text '" + v.s + "', no number";
            }
            break;
        }
    }
    // Needed for the callback's result, which has not been limited yet.
    sound = std::clamp(sound, lo, hi);
    Damaged(ctx, key, what, std::to_string(sound));
    ctx.prefs().SetInt(key, sound);
    return sound;
}

int SoundPrefs::ReadInt(Context& ctx, const std::string& key, int def, int lo, int hi) {
    return ReadInt(ctx, key, def, lo, hi, [def] { return def; });
}

std::string SoundPrefs::ReadChoice(Context& ctx, const std::string& key, const std::string& def,
                                   const std::vector<std::string>& allowed,
                                   const std::function<std::string()>& garbage) {
    const auto& all = ctx.prefs().All();
    auto it = all.find(key);
    if (it == all.end()) return def;
    const PrefValue& v = it->second;
    if (v.type == PrefValue::Type::String && std::find(allowed.begin(), allowed.end(), v.s) != allowed.end())
        return v.s;
    // The result is stored unchecked, so the callback must return one of the allowed texts, or the
    // next read repairs again.
    std::string sound = garbage();
    Damaged(ctx, key, v.type == PrefValue::Type::String ? "holds the unknown text '" + v.s + "'" : "is not a text",
            sound);
    ctx.prefs().SetString(key, sound);
    return sound;
}

int SoundPrefs::ReadDecimalText(Context& ctx, const std::string& key, int def, int lo, int hi,
                                const std::function<int()>& garbage, int outside) {
    const auto& all = ctx.prefs().All();
    auto it = all.find(key);
    if (it == all.end()) return std::clamp(def, lo, hi);
    const PrefValue& v = it->second;
    long long n = 0;
    int sound = 0;
    std::string what;
    if (v.type == PrefValue::Type::String && ParseWhole(v.s, n)) {
        // The text must also be in plain form: "007" parses to 7 but is rewritten as "7".
        if (n >= lo && n <= hi && std::to_string(n) == v.s) return static_cast<int>(n);
        const bool in = n >= lo && n <= hi;
        // With a range of 0 to 11, "50" gives 11 when outside is -1 and 0 when outside is 0.
        sound = in || outside < 0 ? Clamp(n, lo, hi) : outside;
        what = "= '" + v.s + (in ? "' is not written plainly" : "' is out of range");
    } else if (v.type == PrefValue::Type::Int) {
        sound = v.i >= lo && v.i <= hi ? v.i : outside < 0 ? Clamp(v.i, lo, hi) : outside;
        what = "holds an int";
    } else {
        // A float ends here even when it holds a whole number, unlike in ReadInt.
        sound = std::clamp(garbage(), lo, hi);
        what = v.type == PrefValue::Type::String ? "holds the text '" + v.s + "', no number" : "holds a float";
    }
    sound = std::clamp(sound, lo, hi);
    Damaged(ctx, key, what, std::to_string(sound));
    ctx.prefs().SetString(key, std::to_string(sound));
    return sound;
}

}  // namespace cb
