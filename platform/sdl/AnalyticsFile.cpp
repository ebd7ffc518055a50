/*
 * Appends event lines to a log file and keeps its length bounded. The constructor counts the lines
 * already there, Keep adds one and counts it, and CutBack rewrites the file with the latest lines
 * once there are too many.
 */
#include "platform/sdl/AnalyticsFile.h"

#include <deque>
#include <fstream>

#include "platform/sdl/ReplaceFile.h"

namespace cb {

AnalyticsFile::AnalyticsFile(std::string path, Log& log, size_t keep)
    : path_(std::move(path)), log_(log), keep_(keep < 1 ? 1 : keep) {
    std::ifstream in(path_);
    for (std::string line; std::getline(in, line);) ++lines_;
}

void AnalyticsFile::Keep(const std::string& line) {
    {
        std::ofstream out(path_, std::ios::app);
        out << line << '\n';
        out.flush();
        if (!out) {
            if (!failed_) log_.Warn("cannot write the analytics log " + path_);
            failed_ = true;
            return;
        }
    }
    if (++lines_ > 2 * keep_) CutBack();
}

void AnalyticsFile::CutBack() {
    std::deque<std::string> latest;
    {
        std::ifstream in(path_);
        for (std::string line; std::getline(in, line);) {
            latest.push_back(std::move(line));
            if (latest.size() > keep_) latest.pop_front();
        }
    }
    std::string text, why;
    for (const std::string& l : latest) text += l + '\n';
    if (!ReplaceFile(path_, text, why)) {
        log_.Warn("analytics log not cut back: " + why);
        // The count stays high, so the next Keep tries the cut again.
        return;
    }
    lines_ = latest.size();
}

}  // namespace cb
