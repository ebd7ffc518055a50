#pragma once
// The browser's side of the platform services: saves in localStorage, sound
// through Web Audio, vibration, the wall clock and links. Each class talks to
// the page through the small imports of library_citybricks.js.
#include <map>
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "game/services/CAnalyticsManager.h"
#include "engine/PrefsStore.h"

namespace cb::web {

// Keeps the preferences in window.localStorage, one entry per key under
// "citybricks.KEY", each value tagged with its type: "i:12", "f:0.5",
// "s:text". When the page may not use localStorage (blocked, private mode,
// full) the values live in memory for the rest of the session, and the page
// says so once on the console.
class LocalStoragePrefsStore : public PrefsStore {
public:
    static constexpr const char* kPrefix = "citybricks.";

    std::map<std::string, PrefValue> LoadAll(Log& log) override;
    // Always takes the frame: once localStorage refuses, into memory.
    bool Commit(const std::vector<PrefChange>& changes, Log& log) override;
    StoreKeeping Keeping() const override { return inMemory_ ? StoreKeeping::NotSaving : StoreKeeping::Saves; }

    bool InMemory() const { return inMemory_; }

    // The stored text of a value, and back. Decode fails on anything that is
    // not one of the three tagged forms.
    static std::string Encode(const PrefValue& v);
    static bool Decode(const std::string& text, PrefValue& out);

private:
    void FallBackToMemory(const char* why);

    // What the store holds; the only copy once in memory.
    std::map<std::string, PrefValue> mirror_;
    bool inMemory_ = false;
};

class WebAudio : public AudioOut {
public:
    void PlayOnce(const std::string& clip, float volume) override;
    void PlayMusic(const std::string& clip, bool loop) override;
    void StopMusic() override;
    void SetMusicMuted(bool muted) override;
};

class WebHaptics : public Haptics {
public:
    void Play(HapticKind kind) override;
};

// The device's local time from the browser.
class WebClock : public Clock {
public:
    LocalDateTime Now(double realSeconds) const override;
};

class WebLinks : public ExternalLinks {
public:
    void Open(const std::string& url) override;
};

// The page keeps the latest analytics events in its storage.
class WebAnalytics : public AnalyticsKeeper {
public:
    void Keep(const std::string& line) override;
};

}  // namespace cb::web
