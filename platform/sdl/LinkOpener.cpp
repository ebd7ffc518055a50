#include "platform/sdl/LinkOpener.h"

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
        if (std::strchr("\"<>\\^`{|}", ch)) return false;
    }
    return true;
}

bool LinkOpener::Open(const std::string& url) {
    if (!Acceptable(url)) {
        log_.Warn("link not opened (only plain https links are): " + url.substr(0, 200));
        return false;
    }
    // Everything the children need is ready before the fork: after it they
    // only start the program.
    std::string program = program_, arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    // The opener's start is told back through a pipe that its exec closes.
    int started[2];
    if (pipe2(started, O_CLOEXEC) != 0) {
        log_.Warn(std::string("cannot open a link: ") + std::strerror(errno));
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        log_.Warn(std::string("cannot open a link: fork failed (") + std::strerror(errno) + ")");
        close(started[0]);
        close(started[1]);
        return false;
    }
    if (child == 0) {
        // The opener runs in a grandchild, so that nothing is left for this
        // program to wait for once the child has gone.
        const pid_t opener = fork();
        if (opener == 0) {
            close(started[0]);
            setsid();
            execvp(argv[0], argv);
            const int e = errno;
            ssize_t ignored = write(started[1], &e, sizeof e);
            (void)ignored;
            _exit(127);
        }
        close(started[1]);
        int e = 0;
        ssize_t n;
        do n = read(started[0], &e, sizeof e);
        while (n < 0 && errno == EINTR);
        _exit(opener < 0 ? 1 : n > 0 ? 2 : 0);
    }
    close(started[1]);
    close(started[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        log_.Warn("cannot open a link: " + program_ + " did not start");
        return false;
    }
    return true;
}

}  // namespace cb
