/*
 * Starts helper programs with posix_spawnp and collects the ended ones without blocking. The
 * caller owns the list of process ids: StartProgram adds to it and ReapFinished removes from it,
 * so ended children do not pile up as zombies.
 */
#include "platform/sdl/StartProgram.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cstring>

extern char** environ;

namespace cb {

void ReapFinished(std::vector<int>& children) {
    // waitpid with WNOHANG gives 0 while a child still runs, which keeps it. Its id is dropped
    // once it has ended, and also on -1, as when it was already collected.
    for (auto it = children.begin(); it != children.end();)
        it = waitpid(*it, nullptr, WNOHANG) != 0 ? children.erase(it) : it + 1;
}

bool StartProgram(const std::vector<std::string>& argv, std::vector<int>& children, std::string& why) {
    ReapFinished(children);
    if (argv.empty() || argv[0].empty()) {
        why = "no program named";
        return false;
    }
    // The pointers in list lead into these copies, so args must stay unchanged until the spawn
    // returns.
    std::vector<std::string> args = argv;
    std::vector<char*> list;
    for (std::string& a : args) list.push_back(a.data());
    list.push_back(nullptr);
    posix_spawnattr_t attr;
    if (const int e = posix_spawnattr_init(&attr); e != 0) {
        why = std::string("cannot start ") + argv[0] + ": " + std::strerror(e);
        return false;
    }
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    // The C library tells a program that could not be run (none there, not
    // runnable) as the spawn's own failure.
    pid_t pid = 0;
    const int e = posix_spawnp(&pid, list[0], nullptr, &attr, list.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (e != 0) {
        why = std::string("cannot start ") + argv[0] + ": " + std::strerror(e);
        return false;
    }
    children.push_back(pid);
    return true;
}

}  // namespace cb
