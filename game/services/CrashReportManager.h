#pragma once
#include <string>

#include "engine/Behaviour.h"

namespace cb {

// Crash reports stay on the device. The platform that keeps them (the
// desktop writes one when the game crashes, the browser logs uncaught
// errors) tells the app, before it boots, that the last session ended
// unexpectedly; the in-game scene then says so once, in a notice.
class CrashReportManager : public Behaviour {
public:
    // The first lines of the last session's report; empty: it ended in order.
    static void SetLastSessionReport(Context& ctx, const std::string& report);
    static bool LastSessionCrashed(Context& ctx);
    void Start() override;
};

}  // namespace cb
