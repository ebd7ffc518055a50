#include "game/services/LocalNotifications.h"

#include "engine/Context.h"
#include "engine/Lendable.h"

namespace cb {

void LocalNotifications::Attach(Context& ctx, NotificationStore* store) { Lend(ctx, store); }

NotificationStore& LocalNotifications::Store(Context& ctx) { return LentOrOwn<NotificationStore>(ctx); }

std::string LocalNotifications::TimeText(const LocalDateTime& t) { return FormatDateTime(t); }

void LocalNotifications::Channel(Context& ctx, const std::string& id) {
    ctx.Record("notify channel " + id);
    NotificationStore& s = Store(ctx);
    for (const std::string& c : s.channels)
        if (c == id) return;
    s.channels.push_back(id);
}

int LocalNotifications::Schedule(Context& ctx, const NotificationEntry& entry) {
    ctx.Record("notify schedule " + entry.id + " " + TimeText(entry.at));
    NotificationStore& s = Store(ctx);
    NotificationEntry scheduled = entry;
    scheduled.identifier = ++s.lastIdentifier;
    for (NotificationEntry& e : s.entries)
        if (e.id == entry.id) {
            e = scheduled;
            return scheduled.identifier;
        }
    s.entries.push_back(scheduled);
    return scheduled.identifier;
}

void LocalNotifications::CancelAll(Context& ctx) {
    ctx.Record("notify cancel all");
    Store(ctx).entries.clear();
}

}  // namespace cb
