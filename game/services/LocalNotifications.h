#pragma once
#include <string>
#include <vector>

#include "engine/Platform.h"

namespace cb {

class Context;

// One scheduled local notification.
struct NotificationEntry {
    std::string id, channel, title, text;
    LocalDateTime at;
    int identifier = 0;  // given by the store when scheduled
    // Its time has come while the game ran; `silent`: the player's reminder
    // switch was off then, so nothing was shown.
    bool cameDue = false;
    bool silent = false;
};

// The device's notifications as the game left them: outside the app, so
// they outlive it. A platform lends its own store; otherwise the app keeps
// one of its own.
struct NotificationStore {
    std::vector<std::string> channels;
    std::vector<NotificationEntry> entries;
    int lastIdentifier = 0;
    // Where the player must allow notifications first (the browser): the
    // device can ask, whether it may show them, and a request to ask that
    // the platform takes up.
    bool asksPermission = false;
    bool allowed = false;
    bool askPending = false;
    // The device refuses notifications (the player said no, or the browser
    // has none): the game does not ask again.
    bool refused = false;
    // The game has asked once; the answer may still be on its way.
    bool asked = false;
    // The player's reminder switch, as the game last told it. While it is
    // off the service shows nothing when a notification comes due; what is
    // scheduled stays, so the next one shows once it is on again.
    bool remindersOn = true;
};

// The game's side of local notifications: each call is recorded
// ("notify channel ID", "notify schedule ID TIME", "notify cancel all").
class LocalNotifications {
public:
    static void Attach(Context& ctx, NotificationStore* store);
    static NotificationStore& Store(Context& ctx);
    static void Channel(Context& ctx, const std::string& id);
    // Returns the identifier the store gave the notification.
    static int Schedule(Context& ctx, const NotificationEntry& entry);
    static void CancelAll(Context& ctx);
    // The player's reminder switch as stored (on unless switched off; a
    // damaged value reads as on and is logged).
    static bool SwitchedOn(Context& ctx);
    // Stores the switch and tells the store; switched on where the player
    // must allow notifications and has not been asked, it asks, once.
    // Recorded as "notify reminders on|off".
    static void SetSwitch(Context& ctx, bool on);
    // What the settings show: on only when the switch is on and the device
    // may show notifications (or will once the player has answered yes).
    static bool Shows(Context& ctx);
    // For the service, when its clock reads `now`: each notification whose
    // time has come since is recorded once, "notify shown ID TIME", or
    // "notify silent ID TIME" while the switch is off; returns those to show.
    static std::vector<NotificationEntry> ComeDue(Context& ctx, const LocalDateTime& now);
};

}  // namespace cb
