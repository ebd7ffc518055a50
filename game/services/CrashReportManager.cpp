/*
 * Carries the last session's crash report from the platform to a notice in the menu. The report
 * and the told flag live in the context, so a later Start does not repeat the notice.
 */
#include "game/services/CrashReportManager.h"

#include "engine/Context.h"
#include "game/menu/MenuController.h"
#include "game/play/CDefine.h"

namespace cb {

namespace {
struct LastSession {
    std::string report;
    bool told = false;
};
}  // namespace

void CrashReportManager::SetLastSessionReport(Context& ctx, const std::string& report) {
    LastSession& s = ctx.Get<LastSession>();
    s.report = report;
    s.told = false;
    if (!report.empty()) ctx.log.Warn("the last session ended unexpectedly; its crash report is kept on this device");
}

bool CrashReportManager::LastSessionCrashed(Context& ctx) { return !ctx.Get<LastSession>().report.empty(); }

void CrashReportManager::Start() {
    LastSession& s = ctx().Get<LastSession>();
    if (s.report.empty() || s.told) return;
    GameObject* m = ctx().FindWithTag(CDefine::TAG_MENU_CONTROLLER);
    MenuController* menu = m ? m->GetComponent<MenuController>() : nullptr;
    // Leaves before told is set, so another Start can still give the notice once a menu exists.
    if (!menu) return;
    s.told = true;
    menu->ShowPopup(CDefine::CRASH_NOTICE_POPUP);
}

}  // namespace cb
