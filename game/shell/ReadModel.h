#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace cb {

class Context;
class GameObject;
class InGameManager;

// What the player is shown, read in one place. The driver's prints, the
// browser's test hook and the desktop keyboard all read the game through
// this, so they never disagree. Every read tolerates a scene without a board
// (the logo scenes): it answers "nothing there".
class ReadModel {
public:
    explicit ReadModel(Context& ctx) : ctx_(ctx) {}

    // --- the board
    bool HasBoard() const;
    // The 30 cells, row * 5 + column, row 0 on top (all 0 without a board).
    std::vector<int> Board() const;
    struct Hand {
        std::string value;  // as its label shows it
        int column = 0;     // the column whose launch position it stands over
    };
    // The brick waiting to be dropped; none while bricks move or after the game is over.
    std::optional<Hand> HandBrick() const;
    // The column the player's next brick is over: the brick in hand's, else
    // the column the next brick will appear over.
    int HandColumn() const;
    // The four preview slots as drawn ("0" for an empty slot).
    std::vector<std::string> Queue() const;
    struct Score {
        std::string current = "0", best = "0";
        int combo = 0;
    };
    Score ScoreNow() const;
    // No brick moves and a brick waits in hand, or the game is over.
    bool Settled() const;
    bool GameOver() const;

    // --- popups and scenes
    // In opening order; in a boot scene, "NoticePopup" while the notice shows.
    std::vector<std::string> OpenPopups() const;
    std::string Scene() const;
    std::string Language() const;  // the language texts are shown in
    bool InGameStarted() const;
    // The player has left the game (its last frame is saved).
    bool QuitRequested() const;

    // --- objects by path: "NAME" or "NAME/NAME/...", each later name
    // searched among the descendants of the one before, first in scene order.
    // With `activeOnly` false, active objects are still preferred.
    GameObject* Find(const std::string& path, bool activeOnly) const;
    // Where an object stands on screen, in screen pixels.
    Vec2 ScreenPosition(const GameObject* o) const;
    std::optional<std::string> TextOf(const GameObject* o) const;
    Vec3 LocalPosition(const GameObject* o) const;
    Vec3 LocalScale(const GameObject* o) const;
    // Active, interactable and its image takes touches.
    bool ButtonOn(const GameObject* o) const;
    std::optional<float> AlphaOf(const GameObject* o) const;   // image, sprite or text
    std::optional<float> ValueOf(const GameObject* o) const;   // slider
    std::optional<Vec2> SizeOf(const GameObject* o) const;     // rect, at scale 1
    struct Label {
        float size = 0;
        std::string font;  // "kr" for the Korean font, else "en"
    };
    std::optional<Label> LabelOf(const GameObject* o) const;

    // --- pads, arrows, airship, music
    // Pad "0".."4" on screen; false when there is no such pad.
    bool PadScreen(int column, Vec2& out) const;
    bool PadOn(int column) const;  // its collider takes touches
    // Cell anchor 0..29 on screen; false without a board.
    bool CellScreen(int cell, Vec2& out) const;
    std::vector<float> Arrows(int column) const;  // alpha of each arrow, top first
    struct Airship {
        Vec2 position{};
        bool moving = false;
    };
    std::optional<Airship> AirshipNow() const;
    struct Music {
        std::string clip;
        bool playing = false, muted = false;
    };
    std::optional<Music> MusicNow() const;

    // --- saving
    // The banner's words while the play screen says progress is not being
    // saved; empty while saving works (or outside the play screen).
    std::string SavingNotice() const;

private:
    InGameManager* Game() const;
    Context& ctx_;
};

}  // namespace cb
