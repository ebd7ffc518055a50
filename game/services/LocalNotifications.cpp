/*
 * Keeps the scheduled notifications in a store that may outlive the app, and decides which of them
 * show once their time has come. Schedule adds or replaces an entry by its id, ComeDue marks the
 * entries whose time has passed, and CancelAll empties the list. The reminder switch is kept
 * twice, in the prefs and in the store's remindersOn; ComeDue and Shows read the store's copy, so
 * both must change together.
 */
#include "game/services/LocalNotifications.h"

#include "engine/Context.h"
#include "engine/Lendable.h"
#include "game/play/CDefine.h"

namespace cb {

void LocalNotifications::Attach(Context& ctx, NotificationStore* store) {
    Lend(ctx, store);
    // A store outlives the game: it learns the switch from each game it serves.
    Store(ctx).remindersOn = SwitchedOn(ctx);
}

NotificationStore& LocalNotifications::Store(Context& ctx) { return LentOrOwn<NotificationStore>(ctx); }

void LocalNotifications::Channel(Context& ctx, const std::string& id) {
    ctx.Record("notify channel " + id);
    NotificationStore& s = Store(ctx);
    for (const std::string& c : s.channels)
        if (c == id) return;
    s.channels.push_back(id);
}

int LocalNotifications::Schedule(Context& ctx, const NotificationEntry& entry) {
    ctx.Record("notify schedule " + entry.id + " " + FormatDateTime(entry.at));
    NotificationStore& s = Store(ctx);
    NotificationEntry scheduled = entry;
    // Identifiers only grow: CancelAll leaves the counter alone, and a replaced entry gets a new
    // number.
    scheduled.identifier = ++s.lastIdentifier;
    for (NotificationEntry& e : s.entries)
        if (e.id == entry.id) {
            // The copy brings its own cameDue, so a fresh entry under an old id can come due
            // again.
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

bool LocalNotifications::SwitchedOn(Context& ctx) {
    const int v = ctx.prefs().GetInt(CDefine::REMINDER_STATUS_KEY, 0);
    // The stored number is inverted: 0, also the default, means on and 1 means off.
    if (v == 0 || v == 1) return v == 0;
    ctx.log.Warn(std::string(CDefine::REMINDER_STATUS_KEY) + " holds " + std::to_string(v) + ": read as on");
    return true;
}

void LocalNotifications::SetSwitch(Context& ctx, bool on) {
    ctx.prefs().SetInt(CDefine::REMINDER_STATUS_KEY, on ? 0 : 1);
    ctx.Record(std::string("notify reminders ") + (on ? "on" : "off"));
    NotificationStore& s = Store(ctx);
    s.remindersOn = on;
    if (on && s.asksPermission && !s.allowed && !s.refused && !s.asked) {
        s.asked = true;
        s.askPending = true;
    }
}

bool LocalNotifications::Shows(Context& ctx) {
    const NotificationStore& s = Store(ctx);
    return s.remindersOn && !s.refused && (!s.asksPermission || s.allowed);
}

std::vector<NotificationEntry> LocalNotifications::ComeDue(Context& ctx, const LocalDateTime& now) {
    NotificationStore& s = Store(ctx);
    const int64_t t = ToSeconds(now);
    std::vector<NotificationEntry> show;
    for (NotificationEntry& e : s.entries) {
        // An entry due exactly at `now` counts as due.
        if (e.cameDue || ToSeconds(e.at) > t) continue;
        e.cameDue = true;
        // A silent entry is used up too: switching reminders on later does not bring it back.
        e.silent = !s.remindersOn;
        ctx.Record("notify " + std::string(e.silent ? "silent " : "shown ") + e.id + " " + FormatDateTime(e.at));
        if (!e.silent) show.push_back(e);
    }
    return show;
}

}  // namespace cb
