#pragma once
#include <array>
#include <cstddef>
#include <string>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "platform/sdl/LinkOpener.h"

namespace cb {

// A desktop has no vibration motor: the requests are counted, for --stats.
class SdlHaptics : public Haptics {
public:
    void Play(HapticKind kind) override { ++counts_[static_cast<std::size_t>(kind)]; }
    long Count(HapticKind kind) const { return counts_[static_cast<std::size_t>(kind)]; }
    long Total() const { return counts_[0] + counts_[1] + counts_[2]; }

private:
    std::array<long, 3> counts_{};
};

// The computer's local date and time.
class SystemClock : public Clock {
public:
    LocalDateTime Now(double realSeconds) const override;
};

// Opens https links in the desktop's browser.
class DesktopLinks : public ExternalLinks {
public:
    explicit DesktopLinks(Log& log) : opener_(log) {}
    void Open(const std::string& url) override { opener_.Open(url); }
    void Reap() { opener_.Reap(); }

private:
    LinkOpener opener_;
};

}  // namespace cb
