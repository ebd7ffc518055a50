#pragma once
#include <string>
#include <vector>

namespace cb {

// Collects warnings of one running game. Platforms may forward them to stderr;
// tests read them back. Nothing here is shared between games.
class Log {
public:
    void Warn(const std::string& msg) {
        warnings_.push_back(msg);
        if (echo_) fprintf_stderr(msg);
    }
    const std::vector<std::string>& Warnings() const { return warnings_; }
    void ClearWarnings() { warnings_.clear(); }
    void SetEcho(bool on) { echo_ = on; }

private:
    static void fprintf_stderr(const std::string& msg);
    std::vector<std::string> warnings_;
    bool echo_ = false;
};

}  // namespace cb
