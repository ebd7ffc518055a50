/*
 * Leaves a report behind when the process dies of a fatal signal and hands it over at a later
 * start. Install fills the global state while the process is healthy, then registers OnCrash,
 * which only copies that state out and adds the signal, time and backtrace. TakeLastReport moves
 * the file aside and returns its opening lines. It has to run before another crash, because the
 * handler truncates the same file.
 */
#include "platform/sdl/CrashReport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace cb::crash {

namespace {

// Everything the handler needs, made before any crash: it allocates nothing.
struct HandlerState {
    char path[4096] = {};
    char header[8192] = {};
    size_t headerLength = 0;
};
HandlerState g_state;
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
// The handler runs on its own stack, so a stack overflow can be reported too.
alignas(16) char g_altStack[64 * 1024];

// write may take only part of the text, so the rest is offered again; an error ends the attempt
// quietly, as a handler has nobody to tell.
void WriteAll(int fd, const char* text, size_t n) {
    while (n > 0) {
        const ssize_t w = write(fd, text, n);
        if (w <= 0) return;
        text += w;
        n -= static_cast<size_t>(w);
    }
}
void WriteText(int fd, const char* text) { WriteAll(fd, text, std::strlen(text)); }

void WriteNumber(int fd, long long v) {
    char buf[24];
    int i = sizeof buf;
    const bool negative = v < 0;
    // Negated as unsigned, because the lowest long long has no positive counterpart and negating
    // it directly would overflow.
    unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
        buf[--i] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u && i > 1);
    if (negative) buf[--i] = '-';
    WriteAll(fd, buf + i, sizeof buf - static_cast<size_t>(i));
}

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV (invalid memory access)";
        case SIGABRT: return "SIGABRT (aborted)";
        case SIGFPE: return "SIGFPE (arithmetic error)";
        case SIGILL: return "SIGILL (illegal instruction)";
        case SIGBUS: return "SIGBUS (bus error)";
        default: return "signal";
    }
}

void OnCrash(int sig, siginfo_t*, void*) {
    const int fd = open(g_state.path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        WriteAll(fd, g_state.header, g_state.headerLength);
        WriteText(fd, "signal ");
        WriteNumber(fd, sig);
        WriteText(fd, " ");
        WriteText(fd, SignalName(sig));
        WriteText(fd, "\ntime ");
        WriteNumber(fd, static_cast<long long>(time(nullptr)));
        WriteText(fd, " (seconds since 1970-01-01 UTC)\nbacktrace:\n");
        void* frames[64];
        const int n = backtrace(frames, 64);
        backtrace_symbols_fd(frames, n, fd);
        close(fd);
    }
    // Die of the same signal, as without the handler (SA_RESETHAND put the
    // default action back).
    raise(sig);
}

}  // namespace

void Install(const std::string& dataDir) {
    const std::string path = dataDir + "/" + kReportName;
    // A path that does not fit leaves the handlers uninstalled, rather than writing a report to a
    // cut-off path.
    if (path.size() >= sizeof g_state.path) return;
    std::memcpy(g_state.path, path.c_str(), path.size() + 1);
    char exe[2048] = {};
    // readlink adds no terminator; the zeroed buffer and the byte held back supply it.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    const int len = std::snprintf(g_state.header, sizeof g_state.header,
                                  "City Bricks crash report\nprogram %s\nprocess %ld\n", n > 0 ? exe : "citybricks",
                                  static_cast<long>(getpid()));
    // snprintf returns the length it wanted, not what it wrote, so the length is capped to what
    // the buffer can hold.
    g_state.headerLength = len > 0 ? std::min(static_cast<size_t>(len), sizeof g_state.header - 1) : 0;
    // The first backtrace loads what it needs; in the handler it must not.
    void* warm[4];
    backtrace(warm, 4);

    stack_t ss{};
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof g_altStack;
    sigaltstack(&ss, nullptr);
    struct sigaction sa {};
    sa.sa_sigaction = OnCrash;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    // Registered last: from here on a signal may use the path, header and stack set up above.
    for (int sig : kSignals) sigaction(sig, &sa, nullptr);
}

std::string TakeLastReport(const std::string& dataDir) {
    namespace fs = std::filesystem;
    const fs::path report = fs::path(dataDir) / kReportName, kept = fs::path(dataDir) / kLastReportName;
    std::error_code ec;
    // With `ec` given, a missing file or folder gives false instead of an exception.
    if (!fs::is_regular_file(report, ec)) return "";
    fs::rename(report, kept, ec);
    const fs::path& read = ec ? report : kept;
    std::ifstream in(read);
    std::string text, line;
    // Five lines are the title, program, process, signal and time; the backtrace stays in the
    // file.
    for (int k = 0; k < 5 && std::getline(in, line); ++k) text += line + "\n";
    // A report that cannot be moved aside is removed, so it is told once.
    if (ec) fs::remove(report, ec);
    // An empty report still means a crash, so it gets the title line: an empty result is kept for
    // "no report".
    return text.empty() ? std::string("City Bricks crash report\n") : text;
}

TestCrash TestCrashFromEnvironment() {
    const char* v = std::getenv("CITYBRICKS_CRASH_TEST");
    if (!v) return TestCrash::none;
    if (std::strcmp(v, "segv") == 0) return TestCrash::segv;
    if (std::strcmp(v, "abort") == 0) return TestCrash::abort;
    return TestCrash::none;
}

void CrashNow(TestCrash how) {
    if (how == TestCrash::abort) std::abort();
    // With the handler installed this writes the report and ends the process; the abort below
    // covers a SIGSEGV that is ignored or blocked, as this function must not return.
    raise(SIGSEGV);
    std::abort();
}

}  // namespace cb::crash
