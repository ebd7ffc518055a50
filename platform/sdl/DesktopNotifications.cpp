/*
 * Keeps scheduled notifications in a text file and shows them through notify-send. The constructor
 * decodes the file into the store, other code changes the store through store(), and Save encodes
 * it again and replaces the file when the text differs from the last one saved. The cameDue mark
 * of an entry travels as the word "shown" in its line. Programs started by Show are collected in
 * Save, so Save has to keep being called.
 */
#include "platform/sdl/DesktopNotifications.h"

#include <fstream>
#include <sstream>

#include "platform/sdl/ReplaceFile.h"
#include "platform/sdl/StartProgram.h"

namespace cb {

namespace {
// Separators inside a text become spaces, so "a|b" comes back as "a b" after a restart, and one
// entry can never spill into a second line.
std::string Field(std::string s) {
    for (char& ch : s)
        if (ch == '|' || ch == '\n' || ch == '\r') ch = ' ';
    return s;
}

// Gives at most `parts` pieces, the last one keeping any further bars. A short line gives fewer,
// which is how Decode notices it.
std::vector<std::string> Split(const std::string& line, size_t parts) {
    std::vector<std::string> out;
    size_t from = 0;
    while (out.size() + 1 < parts) {
        const size_t bar = line.find('|', from);
        if (bar == std::string::npos) break;
        out.push_back(line.substr(from, bar - from));
        from = bar + 1;
    }
    out.push_back(line.substr(from));
    return out;
}
}  // namespace

std::string DesktopNotifications::Encode(const NotificationStore& s, const std::set<int>& shown) {
    std::string out;
    for (const NotificationEntry& e : s.entries)
        out += std::to_string(e.identifier) + "|" + Field(e.id) + "|" + Field(e.channel) + "|" +
               FormatDateTime(e.at) + "|" + (shown.count(e.identifier) ? "shown" : "pending") + "|" +
               Field(e.title) + "|" + Field(e.text) + "\n";
    return out;
}

NotificationStore DesktopNotifications::Decode(const std::string& text, std::set<int>& shown, int& damaged) {
    NotificationStore s;
    damaged = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        const std::vector<std::string> f = Split(line, 7);
        NotificationEntry e;
        int id = 0;
        // At most nine digits are let through, so stoi below cannot overflow: 999999999 still fits
        // a 32-bit int.
        bool ok = f.size() == 7 && !f[0].empty() && f[0].size() < 10 &&
                  f[0].find_first_not_of("0123456789") == std::string::npos && ParseDateTime(f[3], e.at) &&
                  (f[4] == "shown" || f[4] == "pending");
        if (ok) {
            id = std::stoi(f[0]);
            ok = id > 0;
        }
        if (!ok) {
            ++damaged;
            continue;
        }
        e.identifier = id;
        e.id = f[1];
        e.channel = f[2];
        e.title = f[5];
        e.text = f[6];
        if (f[4] == "shown") shown.insert(id);
        // The highest identifier wins, whatever the order of the lines.
        if (id > s.lastIdentifier) s.lastIdentifier = id;
        s.entries.push_back(e);
    }
    return s;
}

namespace {
// "shown" in the file: those whose time has come, whether they showed or
// passed without a word while the reminder switch was off.
std::set<int> CameDue(const NotificationStore& s) {
    std::set<int> due;
    for (const NotificationEntry& e : s.entries)
        if (e.cameDue) due.insert(e.identifier);
    return due;
}
}  // namespace

DesktopNotifications::DesktopNotifications(std::string path, Log& log) : path_(std::move(path)), log_(log) {
    std::ifstream in(path_);
    if (!in) return;
    std::stringstream ss;
    ss << in.rdbuf();
    int damaged = 0;
    std::set<int> shown;
    store_ = Decode(ss.str(), shown, damaged);
    if (damaged) log_.Warn(path_ + ": " + std::to_string(damaged) + " damaged notification(s) skipped");
    for (NotificationEntry& e : store_.entries) e.cameDue = shown.count(e.identifier) > 0;
    // Encoded afresh rather than taken from the file, so skipped lines leave the file only when a
    // later change is written.
    saved_ = Encode(store_, shown);
}

void DesktopNotifications::Save() {
    // Done before the early return, so finished programs are collected even when no notification
    // changed.
    ReapFinished(children_);
    const std::string text = Encode(store_, CameDue(store_));
    if (text == saved_) return;
    std::string why;
    if (!ReplaceFile(path_, text, why)) {
        log_.Warn("notifications not kept: " + why);
        // saved_ keeps the old text, so the next Save tries again.
        return;
    }
    saved_ = text;
}

bool DesktopNotifications::Show(const NotificationEntry& e) {
    if (noProgram_) return false;
    // The texts go to the program as arguments of their own, never through a shell.
    std::string why;
    if (!StartProgram({"notify-send", "--app-name=City Bricks", e.title, e.text}, children_, why)) {
        // One failed start settles it for this object's life: later calls return false without
        // trying or warning again.
        noProgram_ = true;
        log_.Warn("no notify-send on this desktop: the reminder shows in the game only");
        return false;
    }
    return true;
}

}  // namespace cb
