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
    static std::string TimeText(const LocalDateTime& t);  // YYYY/MM/DD HH:MM:SS
};

}  // namespace cb
