#pragma once
#include <string>
#include <vector>

namespace cb {

// Starts a helper program (the link opener, the notification program)
// without waiting for it: `argv[0]` is looked up on the PATH unless it holds
// a slash, and each argument reaches the program as it is, never through a
// shell. The program runs in a session of its own, so that the terminal's
// signals to the game do not reach it. Those in `children` that have
// finished are reaped first, and the new one is added there. False, with
// the reason, when it could not be started (no such program among them).
bool StartProgram(const std::vector<std::string>& argv, std::vector<int>& children, std::string& why);

// Reaps those in `children` that have finished; the others stay.
void ReapFinished(std::vector<int>& children);

}  // namespace cb
