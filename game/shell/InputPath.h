#pragma once
#include <deque>
#include <string>

#include "engine/Input.h"
#include "engine/Math.h"

namespace cb {

class Context;

// The one door every front end's pointer and keys go through. Events are
// queued in the order they happened and handed to the game frame by frame:
// a press and a release each get a frame of their own, and a move is never
// folded into the press before it or the release after it, so a finger that
// slides to another pad and lifts within one displayed frame is seen held
// over that pad, then lifting there. Moves that follow each other with
// nothing in between are one position, the latest.
//
// The keys act through the same pointer, on what the player is shown (read
// through the read model when the key's turn comes):
// - Left / Right: a touch on the pad next to the column the brick in hand
//   is over, lifted off the board at once, so no press is left hanging for
//   a later click to turn into a drop;
// - Drop (Space, Enter, Down): a tap on the pad of the brick's column;
// - the item keys and Retry: a tap on the named button, when it is shown;
// - Settings: a tap on the settings button; Music: the music switch flipped;
// - Back (Escape): the back key.
// Keys that would move the pointer are ignored while the mouse or a finger is down.
class InputPath {
public:
    enum class Key { Left, Right, Drop, Back, Undo, Remove, Upgrade, Skip, Retry, Settings, Music };

    // Screen pixels of the game (what Context::ScreenToDesign takes).
    void PointerDown(Vec2 position);
    void PointerMove(Vec2 position);
    void PointerUp(Vec2 position);
    // `repeat`: a held key's auto repeat; only Left and Right act on it.
    void KeyDown(Key key, bool repeat = false);

    // Sets ctx.input for the frame about to run.
    void Feed(Context& ctx);
    // Something is still waiting for a frame.
    bool Pending() const { return !queue_.empty() || !steps_.empty(); }
    bool held() const { return held_; }

    // The button a key presses ("" for the pointer keys and Back).
    static std::string ButtonFor(Context& ctx, Key key);

private:
    enum class Kind { Down, Move, Up, Key };
    struct Event {
        Kind kind;
        Vec2 position{};
        Key key = Key::Back;
    };
    // One frame of a key's touch.
    struct Step {
        bool down, up;
        Vec2 position;
    };
    bool Expand(Context& ctx, Key key);

    std::deque<Event> queue_;
    std::deque<Step> steps_;
    bool held_ = false;      // as the game last saw it
    Vec2 position_{};        // where the game last saw the pointer
};

}  // namespace cb
