/*
 * Replaces the scheduled reminder with one counted from the current time, and remembers the
 * identifier the store gave it.
 */
#include "game/services/NotificationManager.h"

#include "engine/Context.h"
#include "game/play/CDefine.h"
#include "game/services/LocalNotifications.h"
#include "game/shell/CLanguageControl.h"
#include "game/shell/TextCodes.h"

namespace cb {

namespace {
struct Reminder {
    int identifier = 0;
};
}  // namespace

void NotificationManager::Init(Context& ctx) { AndroidPushNotification(ctx); }

void NotificationManager::AndroidPushNotification(Context& ctx) {
    // Shown and still pending ones alike.
    LocalNotifications::CancelAll(ctx);
    LocalNotifications::Channel(ctx, CDefine::NOTIFICATION_ID);
    NotificationEntry e;
    e.id = CDefine::NOTIFICATION_ID;
    e.channel = CDefine::NOTIFICATION_ID;
    // Title and text are fixed in the language current now; a later change of language reaches
    // only the next reminder.
    e.title = CLanguageControl::GetText(ctx, TextCode::REMINDER_TITLE);
    e.text = CLanguageControl::GetText(ctx, TextCode::REMINDER_TEXT);
    // Adding in seconds lets the delay run past midnight or the end of a month.
    e.at = FromSeconds(ToSeconds(ctx.Now()) + CDefine::SECONDS_FOR_PUSH);
    ctx.Get<Reminder>().identifier = LocalNotifications::Schedule(ctx, e);
}

int NotificationManager::Identifier(Context& ctx) { return ctx.Get<Reminder>().identifier; }

}  // namespace cb
