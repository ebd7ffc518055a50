#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "game/services/LocalNotifications.h"

namespace cb {

// The desktop's local notification service: the game's scheduled
// notifications, kept in a file of the data folder so that they outlive the
// program. One that comes due while the game's window is in the
// background (minimised, hidden or without focus) is shown through the
// desktop's notification program (notify-send) when it has one; the game's
// own hint tells it otherwise. What has come due is the game's service to
// say (LocalNotifications::ComeDue); the file keeps which came due, so none
// shows twice across starts.
class DesktopNotifications {
public:
    DesktopNotifications(std::string path, Log& log);
    NotificationStore& store() { return store_; }
    // Once a second or so, and at the end: writes what changed.
    void Save();
    // Shows one through the desktop; false when there is no program for it.
    bool Show(const NotificationEntry& e);
    static constexpr const char* kName = "notifications.txt";

    // The file's form: one line a notification,
    // "IDENTIFIER|ID|CHANNEL|YYYY/MM/DD HH:MM:SS|pending or shown|TITLE|TEXT".
    static std::string Encode(const NotificationStore& s, const std::set<int>& shown);
    static NotificationStore Decode(const std::string& text, std::set<int>& shown, int& damaged);

private:
    std::string path_;
    Log& log_;
    NotificationStore store_;
    std::string saved_;  // what the file holds
    std::vector<int> children_;  // notification programs started, to reap
    bool noProgram_ = false;
};

}  // namespace cb
