/*
 * Checks a link, then starts the opener program on it and keeps the child's process id in
 * children_ until Reap or the next start collects it. A refused link or a failed start is logged
 * and gives false.
 */
#include "platform/sdl/LinkOpener.h"

#include <cstring>

#include "platform/sdl/StartProgram.h"

namespace cb {

namespace {
constexpr size_t kMaxLink = 2048;
}  // namespace

bool LinkOpener::Acceptable(const std::string& url) {
    static const std::string kScheme = "https://";
    if (url.size() <= kScheme.size() || url.size() > kMaxLink) return false;
    if (url.compare(0, kScheme.size(), kScheme) != 0) return false;
    for (unsigned char ch : url) {
        // Printable ASCII without space, and none of the characters a link
        // never holds unescaped.
        if (ch <= 0x20 || ch >= 0x7f) return false;
        // strchr would also match the string's ending zero, but a zero byte was already refused
        // above.
        if (std::strchr("\"<>\\^`{|}", ch)) return false;
    }
    return true;
}

bool LinkOpener::Open(const std::string& url) {
    if (!Acceptable(url)) {
        log_.Warn("link not opened (only plain https links are): " + url.substr(0, 200));
        return false;
    }
    std::string why;
    if (!StartProgram({program_, url}, children_, why)) {
        log_.Warn("cannot open a link: " + program_ + " did not start (" + why + ")");
        return false;
    }
    return true;
}

void LinkOpener::Reap() { ReapFinished(children_); }

}  // namespace cb
