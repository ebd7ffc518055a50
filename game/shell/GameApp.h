#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Context.h"
#include "game/shell/InputPath.h"

namespace cb {

// One running game as a platform sees it: make it with the platform's
// services, Boot it, then run Frame once per displayed frame and draw
// ctx().BuildDrawList(). Dropping it without a last frame is a crash: nothing
// more is written.
class GameApp {
public:
    explicit GameApp(const PlatformServices& platform);
    ~GameApp();

    Context& ctx() { return *ctx_; }
    // Where the platform puts the player's pointer and keys; each Frame hands
    // the game the next step of it.
    InputPath& input() { return input_; }
    // Registers the scenes and opens the first one, as a player opening the app.
    void Boot();
    void Frame(double realDt);
    // The in-game scene is loaded and its objects have started.
    bool InGameStarted() const;
    // The in-game scene is the one showing (from its first frame on).
    bool InGameShowing() const;
    // Whether the in-game scene will draw the sprite `name` when it opens:
    // a sprite of the city it opens on, or one that belongs to no city. A
    // front end loads those while the logos run.
    bool SpriteWanted(const std::string& name);
    // The first frame of the in-game scene as it will open, made in a game
    // of its own on a copy of the store (nothing of it reaches the store or
    // the device). A front end draws it offscreen while the logos run, so
    // that the pictures and texts the scene needs are ready when it shows.
    // False when there is nothing to draw.
    bool PreviewInGame(DrawList& out);

private:
    std::unique_ptr<Context> ctx_;
    InputPath input_;
    bool prefixesRead_ = false;
    std::string cityPrefix_;                // the city the game opens on
    std::vector<std::string> allPrefixes_;  // every city's
};

}  // namespace cb
