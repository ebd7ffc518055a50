#pragma once
#include <string>

namespace cb {

class Context;

// The daily-bonus reminder: one local notification, due when the next
// bonus is. Scheduling it again replaces it, so at most one exists.
class NotificationManager {
public:
    // Both (re)schedule the reminder: when the daily-bonus popup opens, and
    // again when its bonus is claimed, so it never tells of a bonus that is
    // not due yet.
    static void Init(Context& ctx);
    static void AndroidPushNotification(Context& ctx);
    // What the notification service gave the latest reminder; 0: none yet.
    static int Identifier(Context& ctx);

    // The channel.
    static constexpr const char* kChannelDescription = "Tovalin daily bonus notifications";
    static constexpr const char* kSmallIcon = "app_icon_small";
    static constexpr const char* kLargeIcon = "app_icon_large";
};

}  // namespace cb
