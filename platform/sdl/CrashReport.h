#pragma once
#include <string>

namespace cb::crash {

// A crash (a fatal signal) writes a report with a backtrace to
// DIR/crash-report.txt, then the process ends with that signal. The handler
// does only what is safe inside a signal handler: write(2) of text made
// beforehand, backtrace_symbols_fd. One process has one handler, so this is
// the one place of the desktop game that keeps process-wide state.
void Install(const std::string& dataDir);

// The report the last session left behind, if any: it is kept as
// DIR/last-crash-report.txt (replacing an older one) and its first lines are
// returned; empty when the last session ended in order.
std::string TakeLastReport(const std::string& dataDir);

// For tests only (see the help text): CITYBRICKS_CRASH_TEST=segv or abort
// makes the game crash on purpose once the game board is up.
enum class TestCrash { none, segv, abort };
TestCrash TestCrashFromEnvironment();
[[noreturn]] void CrashNow(TestCrash how);

inline constexpr const char* kReportName = "crash-report.txt";
inline constexpr const char* kLastReportName = "last-crash-report.txt";

}  // namespace cb::crash
