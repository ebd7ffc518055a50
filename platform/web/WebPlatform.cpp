/*
 * Connects the engine's preferences, sound, vibration, clock, links and analytics to functions the
 * page provides. Most of these only convert arguments and pass them on; the preferences also keep
 * a copy in mirror_. LoadAll fills that copy and Commit updates it after trying the browser's
 * storage, so once storage fails the session carries on from memory.
 */
#include "platform/web/WebPlatform.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/Log.h"
#include "platform/web/WebImports.h"

namespace cb::web {

// ---------------------------------------------------------------- prefs

std::string LocalStoragePrefsStore::Encode(const PrefValue& v) {
    // The leading letter records the type, since localStorage holds only text: the int 5 becomes
    // "i:5" and the float 0.1 becomes "f:0.100000001".
    switch (v.type) {
        case PrefValue::Type::Int: return "i:" + std::to_string(v.i);
        case PrefValue::Type::Float: {
            // Nine significant digits bring every float back unchanged.
            char buf[48];
            std::snprintf(buf, sizeof buf, "f:%.9g", static_cast<double>(v.f));
            return buf;
        }
        case PrefValue::Type::String: return "s:" + v.s;
    }
    return "s:";
}

bool LocalStoragePrefsStore::Decode(const std::string& text, PrefValue& out) {
    // Two characters are enough: "s:" is a valid empty string, while the number cases refuse an
    // empty body.
    if (text.size() < 2 || text[1] != ':') return false;
    const std::string body = text.substr(2);
    switch (text[0]) {
        case 'i': {
            if (body.empty()) return false;
            char* end = nullptr;
            errno = 0;
            long n = std::strtol(body.c_str(), &end, 10);
            // Trailing text such as "12x" is refused through end. 2147483648 is refused either by
            // errno, where long has 32 bits, or by the range check, where it is wider.
            if (errno != 0 || *end != '\0' || n < INT32_MIN || n > INT32_MAX) return false;
            out = PrefValue::Int(static_cast<int>(n));
            return true;
        }
        case 'f': {
            if (body.empty()) return false;
            char* end = nullptr;
            float f = std::strtof(body.c_str(), &end);
            // strtof returns infinity for a number too large, so the isfinite test covers overflow
            // as well as stored "inf" and "nan".
            if (*end != '\0' || !std::isfinite(f)) return false;
            out = PrefValue::Float(f);
            return true;
        }
        case 's': out = PrefValue::String(body); return true;
        default: return false;
    }
}

void LocalStoragePrefsStore::FallBackToMemory(const char* why) {
    // The switch is made once and nothing here undoes it, so the warning appears a single time,
    // with the first reason.
    if (inMemory_) return;
    inMemory_ = true;
    const std::string msg = std::string("City Bricks: ") + why +
                            "; progress is kept in memory only and will be lost when the page closes";
    cbjs_warn(msg.c_str());
}

std::map<std::string, PrefValue> LocalStoragePrefsStore::LoadAll(Log& log) {
    if (inMemory_) return mirror_;
    const int n = cbjs_store_open(kPrefix);
    if (n < 0) {
        FallBackToMemory("localStorage cannot be read");
        return mirror_;
    }
    std::map<std::string, PrefValue> out;
    for (int i = 0; i < n; ++i) {
        const std::string key = cbjs_store_key(i);  // copied before the value call reuses the page's buffer
        const std::string text = cbjs_store_value(i);
        PrefValue v;
        // An unreadable entry is left out of both the result and mirror_, but stays in storage.
        // The log shows at most its first 40 characters.
        if (!Decode(text, v)) {
            log.Warn("stored pref " + key + " is unreadable (\"" + text.substr(0, 40) + "\"): skipped");
            continue;
        }
        out[key] = std::move(v);
    }
    // The copy starts from what was loaded, so a later fallback still has the values that were
    // never changed in this session.
    mirror_ = out;
    return out;
}

bool LocalStoragePrefsStore::Commit(const std::vector<PrefChange>& changes, Log&) {
    if (changes.empty()) return true;
    if (!inMemory_) {
        cbjs_store_begin();
        for (const auto& c : changes) {
            if (c.erase) cbjs_store_erase(c.key.c_str());
            else cbjs_store_set(c.key.c_str(), Encode(c.value).c_str());
        }
        // On failure the page has put every key back as it was; the memory
        // copy below still takes the frame, so the session goes on whole.
        if (!cbjs_store_end()) FallBackToMemory("localStorage refused a write (blocked or full)");
    }
    // Runs whether or not storage took the changes, and in list order, so the last change to a key
    // wins. The result is true even after a fallback, because a later LoadAll returns these values
    // from mirror_.
    for (const auto& c : changes) {
        if (c.erase) mirror_.erase(c.key);
        else mirror_[c.key] = c.value;
    }
    return true;
}

// ---------------------------------------------------------------- devices

void WebAudio::PlayOnce(const std::string& clip, float volume) { cbjs_sound(clip.c_str(), volume); }
void WebAudio::PlayMusic(const std::string& clip, bool loop) { cbjs_music(clip.c_str(), loop ? 1 : 0); }
void WebAudio::StopMusic() { cbjs_music_stop(); }
void WebAudio::SetMusicMuted(bool muted) { cbjs_music_mute(muted ? 1 : 0); }

void WebHaptics::Play(HapticKind kind) {
    switch (kind) {
        // Durations are in milliseconds and grow with the strength of the effect.
        case HapticKind::Selection: cbjs_vibrate(8); break;
        case HapticKind::LightImpact: cbjs_vibrate(15); break;
        case HapticKind::Vibrate: cbjs_vibrate(60); break;
    }
}

LocalDateTime WebClock::Now(double) const {
    // These starting values give a valid date if the page leaves the array unfilled. The double
    // argument is ignored.
    int v[6] = {2026, 1, 1, 0, 0, 0};
    cbjs_now(v);
    LocalDateTime t;
    t.year = v[0];
    t.month = v[1];
    t.day = v[2];
    t.hour = v[3];
    t.minute = v[4];
    t.second = v[5];
    return t;
}

void WebLinks::Open(const std::string& url) { cbjs_open_url(url.c_str()); }

void WebAnalytics::Keep(const std::string& line) { cbjs_keep_event(line.c_str()); }

}  // namespace cb::web
