#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "engine/PrefsStore.h"
#include "engine/Resources.h"
#include "game/shell/GameApp.h"

namespace cb {

class InGameManager;

// The scripted driver: runs the real game without a window at 1/60 s a
// frame, one command a line, and prints one fact a line.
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
    };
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
    const std::vector<std::string>& events() const { return events_; }
    std::string BoardText();
    std::string HandText();
    std::string QueueText();
    std::string ScoreText();

private:
    void Frame();
    void Pointer(bool down, bool held, bool up, float x, float y);
    void CollectEvents();
    bool PadPosition(int column, float& x, float& y);
    void PrintPref(std::ostream& out, const std::string& key, const PrefValue* v);

    Options opt_;
    std::string tempDir_;
    Log storeLog_;
    std::unique_ptr<PrefsStore> store_;
    FolderResources resources_;
    FixedClock clock_;
    std::unique_ptr<GameApp> app_;
    std::vector<std::string> events_;
    uint64_t seenEvents_ = 0;
    bool held_ = false;
    float lastX_ = 0, lastY_ = 0;
};

}  // namespace cb
