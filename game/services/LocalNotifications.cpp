#include "game/services/LocalNotifications.h"

#include <cstdio>

#include "engine/Context.h"

namespace cb {

namespace {
struct NotificationLink {
    NotificationStore* lent = nullptr;
    NotificationStore own;
};
}  // namespace

void LocalNotifications::Attach(Context& ctx, NotificationStore* store) { ctx.Get<NotificationLink>().lent = store; }

NotificationStore& LocalNotifications::Store(Context& ctx) {
    NotificationLink& l = ctx.Get<NotificationLink>();
    return l.lent ? *l.lent : l.own;
}

std::string LocalNotifications::TimeText(const LocalDateTime& t) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

void LocalNotifications::Channel(Context& ctx, const std::string& id) {
    ctx.Record("notify channel " + id);
    NotificationStore& s = Store(ctx);
    for (const std::string& c : s.channels)
        if (c == id) return;
    s.channels.push_back(id);
}

void LocalNotifications::Schedule(Context& ctx, const NotificationEntry& entry) {
    ctx.Record("notify schedule " + entry.id + " " + TimeText(entry.at));
    NotificationStore& s = Store(ctx);
    for (NotificationEntry& e : s.entries)
        if (e.id == entry.id) {
            e = entry;
            return;
        }
    s.entries.push_back(entry);
}

void LocalNotifications::CancelAll(Context& ctx) {
    ctx.Record("notify cancel all");
    Store(ctx).entries.clear();
}

}  // namespace cb
