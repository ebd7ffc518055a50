#include "game/shell/InputPath.h"

#include "game/shell/MusicController.h"

#include <algorithm>

#include "engine/Context.h"
#include "game/shell/ReadModel.h"

namespace cb {

namespace {
// Where a key's touch lifts: off the board and off every interface element.
constexpr Vec2 kOffBoard{-1, -1};
constexpr int kColumns = 5;
}  // namespace

void InputPath::PointerDown(Vec2 p) { queue_.push_back({Kind::Down, p}); }
void InputPath::PointerMove(Vec2 p) { queue_.push_back({Kind::Move, p}); }
void InputPath::PointerUp(Vec2 p) { queue_.push_back({Kind::Up, p}); }

void InputPath::KeyDown(Key key, bool repeat) {
    if (repeat && key != Key::Left && key != Key::Right) return;
    queue_.push_back({Kind::Key, {}, key});
}

std::string InputPath::ButtonFor(Context& ctx, Key key) {
    switch (key) {
        case Key::Undo: return "UndoButton";
        case Key::Remove: return "RemoveButton";
        case Key::Upgrade: return "UpgradeButton";
        case Key::Skip: return "SkipButton";
        case Key::Settings: return "SettingsButton";
        case Key::Retry:
            // On the result screen, Retry; on the game-over panel before it, the way to the result.
            // (The retry of the item bar asks first; this one is the result's own.)
            return ReadModel(ctx).Find("ResultUIGroup/RetryButton", true) ? "ResultUIGroup/RetryButton"
                                                                          : "GameOverUIGroup/ResultButton";
        default: return "";
    }
}

bool InputPath::Expand(Context& ctx, Key key) {
    ReadModel rm(ctx);
    Vec2 at;
    if (key == Key::Left || key == Key::Right || key == Key::Drop) {
        if (!rm.HasBoard()) return false;
        const int from = rm.HandColumn();
        int column = from;
        if (key != Key::Drop) column = std::clamp(from + (key == Key::Left ? -1 : 1), 0, kColumns - 1);
        if (key != Key::Drop && column == from) return false;
        if (!rm.PadScreen(column, at)) return false;
        steps_.push_back({true, false, at});
        steps_.push_back({false, true, key == Key::Drop ? at : kOffBoard});
        return true;
    }
    const std::string name = ButtonFor(ctx, key);
    GameObject* button = name.empty() ? nullptr : rm.Find(name, true);
    if (!button) return false;
    at = rm.ScreenPosition(button);
    steps_.push_back({true, false, at});
    steps_.push_back({false, true, at});
    return true;
}

void InputPath::Feed(Context& ctx) {
    InputState in;
    bool back = false;
    bool moved = false;  // a move the game has not seen yet
    while (true) {
        if (!steps_.empty()) {
            // A key's touch: one frame a step. Moves of a pointer that is up
            // before it change nothing the game reads.
            if (moved && held_) break;
            const Step s = steps_.front();
            steps_.pop_front();
            position_ = s.position;
            if (s.down) {
                in.down = true;
                held_ = true;
            }
            if (s.up) {
                in.up = held_;
                held_ = false;
            }
            break;
        }
        if (queue_.empty()) break;
        const Event e = queue_.front();
        if (e.kind == Kind::Move) {
            position_ = e.position;
            moved = true;
            queue_.pop_front();
            continue;
        }
        if (e.kind == Kind::Key) {
            if (e.key == Key::Back) {
                if (back) break;  // a second back key gets a frame of its own
                back = true;
                queue_.pop_front();
                continue;
            }
            queue_.pop_front();
            if (e.key == Key::Music) {
                if (MusicController::Find(ctx)) MusicController::ToggleMusic(ctx);
                continue;
            }
            // The mouse or a finger is down: it keeps the pointer.
            if (!held_) Expand(ctx, e.key);
            continue;
        }
        // A press or a release: a finger that moved while down is first seen
        // where it moved to.
        if (moved && held_) break;
        queue_.pop_front();
        position_ = e.position;
        if (e.kind == Kind::Down) {
            // A press while already down (a release lost) starts afresh.
            in.down = true;
            held_ = true;
            break;
        }
        if (held_) {
            in.up = true;
            held_ = false;
            break;
        }
        // A release with no press before it: only the position changes.
    }
    in.held = held_;
    in.position = position_;
    in.back = back;
    ctx.input = in;
}

}  // namespace cb
