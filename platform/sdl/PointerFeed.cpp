#include "platform/sdl/PointerFeed.h"

#include <algorithm>

namespace cb {

void PointerFeed::Push(Phase phase, bool atPad, Vec2 position) { queue_.push_back({phase, atPad, column_, position}); }

void PointerFeed::MouseDown(Vec2 position) {
    if (keyPressing_) {
        // The mouse takes over: lift the keyboard finger first.
        Push(Phase::Up, true);
        keyPressing_ = false;
    }
    if (mousePressing_) return;
    mousePressing_ = true;
    Push(Phase::Down, false, position);
}

void PointerFeed::MouseMove(Vec2 position) {
    // While a key holds the finger on a pad the mouse does not drag it away.
    if (keyPressing_) return;
    Push(Phase::Move, false, position);
}

void PointerFeed::MouseUp(Vec2 position) {
    if (!mousePressing_) return;
    mousePressing_ = false;
    Push(Phase::Up, false, position);
}

void PointerFeed::KeyDown(Key key, bool repeat) {
    if (key == Key::Back) {
        if (!repeat) back_ = true;
        return;
    }
    if (mousePressing_) return;  // the mouse has the finger
    if (key == Key::Left || key == Key::Right) {
        column_ = std::clamp(column_ + (key == Key::Left ? -1 : 1), 0, kColumns - 1);
        if (keyPressing_) {
            Push(Phase::Move, true);
        } else {
            Push(Phase::Down, true);
            keyPressing_ = true;
        }
        return;
    }
    // Drop
    if (repeat) return;
    if (!keyPressing_) Push(Phase::Down, true);
    Push(Phase::Up, true);
    keyPressing_ = false;
}

InputState PointerFeed::NextFrame(const PadPosition& padPosition) {
    InputState in;
    bool changed = false;  // a press or a release is in this frame already
    while (!queue_.empty()) {
        const Event& e = queue_.front();
        // Whatever follows a press or release waits for the next frame, so
        // the game sees where the press happened.
        if (changed) break;
        const Vec2 p = e.atPad ? padPosition(e.column) : e.position;
        if (e.phase == Phase::Down) {
            // A press while already down (a lost release) starts afresh.
            in.down = true;
            held_ = true;
            changed = true;
        } else if (e.phase == Phase::Up) {
            if (held_) {
                in.up = true;
                changed = true;
            }
            held_ = false;
        }
        position_ = p;
        queue_.pop_front();
    }
    // The keyboard finger follows its pad when the board moves under it.
    if (keyPressing_ && held_ && queue_.empty()) position_ = padPosition(column_);
    in.held = held_;
    in.position = position_;
    in.back = back_;
    back_ = false;
    return in;
}

}  // namespace cb
