#pragma once
#include <cstdint>
#include <string>

namespace cb {

// Sound out: one-shot clips that may overlap, and one music source.
class AudioOut {
public:
    virtual ~AudioOut() = default;
    virtual void PlayOnce(const std::string& clip, float volume) = 0;
    virtual void PlayMusic(const std::string& clip, bool loop) = 0;
    virtual void StopMusic() = 0;
    virtual void SetMusicMuted(bool muted) = 0;
};

enum class HapticKind { LightImpact, Selection, Vibrate };

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(HapticKind kind) = 0;
};

// The local date and time the game reads (daily bonus, reminders).
struct LocalDateTime {
    int year = 2026, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
// Seconds from 1970/01/01 00:00:00 to a local date and time, and back: the
// calendar's own arithmetic, with no time zone or daylight saving.
int64_t ToSeconds(const LocalDateTime& t);
LocalDateTime FromSeconds(int64_t seconds);
// "YYYY/MM/DD HH:MM:SS", zero-padded. Parsing takes exactly that form of a
// real date and time (years 1 to 9999) and refuses anything else.
std::string FormatDateTime(const LocalDateTime& t);
bool ParseDateTime(const std::string& text, LocalDateTime& out);
class Clock {
public:
    virtual ~Clock() = default;
    // `realSeconds` is the game's real time since the app started.
    virtual LocalDateTime Now(double realSeconds) const = 0;
};

class ExternalLinks {
public:
    virtual ~ExternalLinks() = default;
    virtual void Open(const std::string& url) = 0;
};

// Does nothing; for platforms or tests without the device.
class NullAudio : public AudioOut {
public:
    void PlayOnce(const std::string&, float) override {}
    void PlayMusic(const std::string&, bool) override {}
    void StopMusic() override {}
    void SetMusicMuted(bool) override {}
};
class NullHaptics : public Haptics {
public:
    void Play(HapticKind) override {}
};
class NullLinks : public ExternalLinks {
public:
    void Open(const std::string&) override {}
};
// A fixed start time that advances with the game's real time.
class FixedClock : public Clock {
public:
    explicit FixedClock(LocalDateTime start = {}) : start_(start) {}
    LocalDateTime Now(double realSeconds) const override;
    void Set(LocalDateTime t) { start_ = t; }

private:
    LocalDateTime start_;
};

}  // namespace cb
