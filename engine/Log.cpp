#include "engine/Log.h"

#include <cstdio>

namespace cb {

void Log::fprintf_stderr(const std::string& msg) {
    // One write per warning so lines from several sources do not interleave.
    const std::string line = "warning: " + msg + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace cb
