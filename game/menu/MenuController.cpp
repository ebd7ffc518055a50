#include "game/menu/MenuController.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Context.h"
#include "game/play/CDefine.h"
#include "game/play/CPrefs.h"
#include "game/progression/StageDataManager.h"
#include "game/services/CAnalyticsManager.h"

namespace cb {

void MenuController::Awake() { FirsttimeToPlayGame(); }

int MenuController::GetLaunchCount(Context& ctx) {
    std::string s = ctx.prefs().GetString(CDefine::STAGE_LAUNCH_COUNTER_KEY, "0");
    std::optional<long long> v = CPrefs::ReadDecimal(s);
    if (v && *v >= 0 && *v <= 1000000000) return static_cast<int>(*v);
    // A count was written, so a first game was finished: damage must not wipe
    // the game in progress and grant the first items again.
    ctx.log.Warn(std::string("stored ") + CDefine::STAGE_LAUNCH_COUNTER_KEY + " = '" + s.substr(0, 40) +
                 "' is no launch count: read as 1");
    return 1;
}

void MenuController::AddLaunchCount(Context& ctx) {
    int n = GetLaunchCount(ctx) + 1;
    CAnalyticsManager::Log(ctx, "MenuController", "LaunchCount", n);
    ctx.prefs().SetString(CDefine::STAGE_LAUNCH_COUNTER_KEY, std::to_string(n));
}

void MenuController::FirsttimeToPlayGame() {
    Context& c = ctx();
    if (GetLaunchCount(c) != 0) {
        AddLaunchCount(c);
        return;
    }
    // The first play: six of each item and the first city open.
    CPrefs::SaveItemWithKey(c, CDefine::UNDO_ITEM_KEY, 6);
    CPrefs::SaveItemWithKey(c, CDefine::REMOVE_ITEM_KEY, 6);
    CPrefs::SaveItemWithKey(c, CDefine::UPGRADE_ITEM_KEY, 6);
    CPrefs::SaveItemWithKey(c, CDefine::SKIP_NEXT_BRICK_KEY, 6);
    for (int i = 0; i < StageDataManager::StageCount(c); ++i)
        c.prefs().SetString(StageDataManager::ReturnStageLockUnLockKeyString(c, i),
                            i == 0 ? CDefine::STAGE_INPROGRESS : CDefine::STAGE_LOCKED);
    // The guided first game is not in this build yet: count its completion at
    // once, so the next launch resumes the game in progress.
    c.prefs().SetString(CDefine::STAGE_LAUNCH_COUNTER_KEY, "1");
}

void MenuController::ShowPopup(const std::string& name) {
    for (auto& h : popupObjList)
        if (h && h->name == name) return;
    requested.push_back(name);
}

void MenuController::HideMyPopup(const std::string& name) {
    for (auto it = popupObjList.begin(); it != popupObjList.end(); ++it)
        if (*it && (*it)->name == name) {
            (*it)->SetActive(false);
            popupObjList.erase(it);
            return;
        }
}

void MenuController::UpdateStageInformation() {}
namespace {
template <class T>
T* FindPart(Context& c, const char* name) {
    GameObject* o = c.FindByName(name);
    return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace

void MenuController::UpdateStageProgressData() {
    // The bar shows the best building of this game against the city's target.
    Context& c = ctx();
    const StageData& d = StageDataManager::Data(c);
    int target = StageDataManager::ReturnTargetLevel(c);
    if (target <= 0) return;
    int reached = d.i_progressBuildingNumber < CDefine::MIN_BUILDING_LEVEL - 1 ? 0
                                                                               : d.i_progressBuildingNumber - (CDefine::MIN_BUILDING_LEVEL - 1);
    int goal = target - (CDefine::MIN_BUILDING_LEVEL - 1);
    if (!progressFill) progressFill = Handle<Image>(FindPart<Image>(c, "ProgressFill"));
    if (!progressText) progressText = Handle<Text>(FindPart<Text>(c, "ProgressText"));
    if (Image* img = progressFill.get()) img->fillAmount = goal > 0 ? std::min(1.0f, static_cast<float>(reached) / goal) : 1;
    if (Text* t = progressText.get()) t->text = std::to_string(std::min(reached, goal)) + " / " + std::to_string(goal);
}
void MenuController::CheckPendingNotices() {}

}  // namespace cb
