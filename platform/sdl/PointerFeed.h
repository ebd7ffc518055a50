#pragma once
#include <deque>
#include <functional>

#include "engine/Input.h"

namespace cb {

// Turns the mouse and the keyboard into the game's one pointer, frame by
// frame. The mouse is the finger. The keyboard moves a finger of its own
// over the touch pads: Left/Right press over the chosen column's pad (or
// slide to it while pressed), Drop lifts the finger there.
//
// A frame carries at most one press or release, and nothing after it, so a
// click shorter than a frame still reaches the game as a press and then a
// release, each where it happened.
class PointerFeed {
public:
    static constexpr int kColumns = 5;
    enum class Key { Left, Right, Drop, Back };

    // Screen pixels of the game (what Context::ScreenToDesign takes).
    void MouseDown(Vec2 position);
    void MouseMove(Vec2 position);
    void MouseUp(Vec2 position);
    // `repeat`: held-key auto repeat; it moves the column but drops nothing.
    void KeyDown(Key key, bool repeat = false);

    // Where column `c`'s pad is on screen now.
    using PadPosition = std::function<Vec2(int column)>;
    // The input of the next frame.
    InputState NextFrame(const PadPosition& padPosition);

    int keyboardColumn() const { return column_; }
    bool keyboardPressing() const { return keyPressing_; }

private:
    enum class Phase { Move, Down, Up };
    struct Event {
        Phase phase;
        bool atPad;     // the keyboard finger: at `column`'s pad
        int column;
        Vec2 position;  // the mouse: here
    };
    void Push(Phase phase, bool atPad, Vec2 position = {});

    std::deque<Event> queue_;
    bool held_ = false;
    Vec2 position_{};
    bool back_ = false;
    int column_ = kColumns / 2;
    bool keyPressing_ = false;  // the keyboard finger is down
    bool mousePressing_ = false;
};

}  // namespace cb
