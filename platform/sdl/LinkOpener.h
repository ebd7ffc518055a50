#pragma once
#include <string>
#include <vector>

#include "engine/Log.h"

namespace cb {

// Hands a web link to the desktop's opener program (xdg-open): only https
// links of plain printable characters, passed as the program's one argument,
// never through a shell.
class LinkOpener {
public:
    explicit LinkOpener(Log& log, std::string program = "xdg-open") : log_(log), program_(std::move(program)) {}

    // Whether `url` may be handed to the opener.
    static bool Acceptable(const std::string& url);
    // Starts the opener on `url` without waiting for it; false (logged) when
    // the link is refused or the program cannot be started.
    bool Open(const std::string& url);
    // Reaps the openers that have finished (a browser's opener exits at once).
    void Reap();

private:
    Log& log_;
    std::string program_;
    std::vector<int> children_;  // openers started and not yet reaped
};

}  // namespace cb
