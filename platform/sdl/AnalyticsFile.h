#pragma once
#include <cstddef>
#include <string>

#include "engine/Log.h"
#include "game/services/CAnalyticsManager.h"

namespace cb {

// The desktop's analytics: the latest events, one a line, in a file of the
// data folder (nothing leaves the computer). The file grows to twice `keep`
// lines, then is cut back to the latest `keep`.
class AnalyticsFile : public AnalyticsKeeper {
public:
    AnalyticsFile(std::string path, Log& log, size_t keep = kKeep);
    void Keep(const std::string& line) override;
    static constexpr size_t kKeep = 3000;
    static constexpr const char* kName = "analytics.log";

private:
    void CutBack();
    std::string path_;
    Log& log_;
    size_t keep_;
    size_t lines_ = 0;
    bool failed_ = false;  // said once
};

}  // namespace cb
