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
// own hint tells it otherwise.
class DesktopNotifications {
public:
    DesktopNotifications(std::string path, Log& log);
    NotificationStore& store() { return store_; }
    // Once a second or so: writes what changed, and returns the
    // notifications that came due since the last call (each once; none
    // while the player's reminder switch is off).
    std::vector<NotificationEntry> Check(const LocalDateTime& now);
    // Shows one through the desktop; false when there is no program for it.
    bool Show(const NotificationEntry& e);
    static constexpr const char* kName = "notifications.txt";

    // The file's form: one line a notification,
    // "IDENTIFIER|ID|CHANNEL|YYYY/MM/DD HH:MM:SS|pending or shown|TITLE|TEXT".
    static std::string Encode(const NotificationStore& s, const std::set<int>& shown);
    static NotificationStore Decode(const std::string& text, std::set<int>& shown, int& damaged);

private:
    void Save();
    std::string path_;
    Log& log_;
    NotificationStore store_;
    std::set<int> shown_;  // identifiers already due
    std::string saved_;    // what the file holds
    std::vector<int> children_;  // notification programs started, to reap
    bool noProgram_ = false;
};

}  // namespace cb
