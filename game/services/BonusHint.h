#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/UI.h"

namespace cb {

class MenuController;

// The play screen's small hint of the next daily bonus: "Next bonus in
// 23 h" (whole hours, then minutes in the last hour), or that it is ready.
// It changes seldom, so a still screen stays still. Where the player must
// allow reminders first (the browser), it invites a tap that asks. It
// tells on every device what the reminder tells where notifications are
// allowed, and stays whether the reminder switch is on or off. Hidden
// during the guided first game, whose bonus waits for the next launch.
class BonusHint : public Behaviour {
public:
    // Builds the hint on the play screen's canvas.
    static BonusHint* Build(Context& ctx, GameObject* canvas, MenuController* menu);
    // Whether the hint invites a tap that asks to allow reminders.
    static bool CanAsk(Context& ctx);
    // Seconds until the next bonus is due (0: due now).
    static long long SecondsToNextBonus(Context& ctx);
    // The time left in the player's language: whole hours, or under an hour
    // the minutes begun.
    static std::string Span(Context& ctx, long long seconds);

    void Start() override { Refresh(); }
    void Update() override;
    void Refresh();

    Handle<Text> text;
    Handle<GameObject> pill;
    Handle<MenuController> menu;

private:
    double nextAt_ = 0;  // real time of the next refresh
};

}  // namespace cb
