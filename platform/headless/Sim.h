#pragma once
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "engine/PrefsStore.h"
#include "engine/Resources.h"
#include "game/services/LocalGameService.h"
#include "game/services/LocalNotifications.h"
#include "game/shell/GameApp.h"

namespace cb {

class InGameManager;

// The local time of a driver run: starts at --now, moves on 1/60 s with
// every frame run (whatever the time scale), and outlives the apps booted and
// killed during the run. `clock set`, `clock add`, `clock hold`, `clock run`.
class SessionClock : public Clock {
public:
    explicit SessionClock(LocalDateTime start) { Set(start); }
    LocalDateTime Now(double) const override { return Read(); }
    LocalDateTime Read() const;
    void Set(LocalDateTime t);
    void Add(double seconds) { sixtieths_ += static_cast<int64_t>(seconds * 60 + (seconds < 0 ? -0.5 : 0.5)); }
    void Hold(bool held) { held_ = held; }
    void Frame() {
        if (!held_) ++sixtieths_;
    }
    // "YYYY/MM/DD HH:MM:SS", a real date and time from 1970 on; `out` is
    // left as it was when the text is refused.
    static bool Parse(const std::string& text, LocalDateTime& out);

private:
    int64_t sixtieths_ = 0;  // since 1970/01/01 00:00:00
    bool held_ = false;
};

// The scripted driver: runs the real game without a window at 1/60 s a
// frame, one command a line, and prints one fact a line. Every print reads
// the game through its read model; every pointer and key goes through the
// game's input path.
class Sim {
public:
    struct Options {
        std::string dataDir;          // empty: a fresh temporary store, removed at the end
        bool memoryStore = false;     // tests: keep the store in memory (kill/boot still work)
        uint64_t seed = 1;
        std::string lang = "English";
        int screenW = 1080, screenH = 1920;
        LocalDateTime now{2026, 1, 1, 12, 0, 0};
        std::string tableDir;         // the game's tables
        std::string spriteDir;        // the drawn sprites, for shot
        // The rating page the build sends players to; empty: none, and no prompt.
        std::string reviewLink = "https://citybricks.example/rate";
        // The store's page of the maker's games; empty: the settings offer none.
        std::string moreGamesLink = kMoreGamesLink;
        // The crash report a platform found from the last session (tests).
        std::string lastSessionReport;
        // The store's page of the maker's other game; empty: its popup never opens.
        std::string downloadLink = kDownloadLink;
    };
    // The links the driver's build is configured with.
    static constexpr const char* kRatingLink = "https://citybricks.example/rate";
    static constexpr const char* kDownloadLink = "https://citybricks.example/more-games";
    static constexpr const char* kMoreGamesLink = "https://citybricks.example/maker";
    // Recorded lines kept for `print events`.
    static constexpr size_t kKeptEvents = 4096;
    // `tick`, `settle` and `wait` run at most a day.
    static constexpr double kMaxSeconds = 86400;

    // The command line's values: a decimal 64-bit seed (digits only), a
    // screen of WxH with each side from 1 to 8192.
    static bool ParseSeed(const std::string& text, uint64_t& out);
    static bool ParseScreen(const std::string& text, int& w, int& h);

    explicit Sim(Options opt);
    ~Sim();

    // Runs a whole script; returns the exit status (0, or 2 at a bad line).
    int Run(std::istream& in, std::ostream& out);
    // Runs one line; false (with `error` set) when it is malformed.
    bool Line(const std::string& line, std::ostream& out, std::string& error);

    // For tests that drive the game as a library.
    void Boot();
    void Kill();
    void Frames(int n);
    bool Settle(double maxSeconds, double* taken = nullptr);
    void Drop(int column);
    GameApp* app() { return app_.get(); }
    InGameManager* game();
    PrefsStore& store() { return *store_; }
    // The latest recorded lines (at most kKeptEvents), oldest first.
    const std::deque<std::string>& events() const { return events_; }
    uint64_t eventsTotal() const { return eventsTotal_; }
    SessionClock& clock() { return clock_; }
    NotificationStore& notifications() { return notifications_; }
    std::string BoardText();
    std::string HandText();
    std::string QueueText();
    std::string ScoreText();

private:
    void Frame();
    void Pointer(bool down, bool held, bool up, float x, float y);
    void RunInput();
    void CollectEvents();
    void CollectLog();
    void Keep(const std::string& line);
    bool PadPosition(int column, float& x, float& y);
    bool Print(const std::vector<std::string>& words, const std::string& line, std::ostream& out, std::string& error);
    void PrintPref(std::ostream& out, const std::string& key, const PrefValue* v);

    Options opt_;
    std::string tempDir_;
    Log storeLog_;
    std::unique_ptr<PrefsStore> store_;
    FolderResources resources_;
    SessionClock clock_;
    NullLinks links_;
    GameServiceState service_;
    NotificationStore notifications_;
    std::unique_ptr<GameApp> app_;
    std::deque<std::string> events_;
    uint64_t eventsTotal_ = 0;
    uint64_t seenEvents_ = 0;             // of the running app's records
    std::map<std::string, uint64_t> sinceMark_;  // recorded lines since the last `mark`, by line
    std::vector<std::string> log_;        // warnings since the last `print log`
    size_t seenAppLog_ = 0, seenStoreLog_ = 0;
    bool held_ = false;
    float lastX_ = 0, lastY_ = 0;
};

}  // namespace cb
