#include "game/menu/MenuController.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Context.h"
#include "game/play/CDefine.h"
#include "game/play/CPrefs.h"
#include "game/progression/StageDataManager.h"
#include "game/menu/PopupTable.h"
#include "game/merge/CObjectPoolingManager.h"
#include "game/play/InGameManager.h"
#include "game/play/ScoreManager.h"
#include "game/services/CAnalyticsManager.h"
#include "game/shell/AudioPlayer.h"

namespace cb {

void MenuController::Awake() {
    FirsttimeToPlayGame();
    // Made before the board wakes, so that what it asks for as it starts finds them.
    LoadPopupFromResourcesFolder();
}

void MenuController::Start() {
    // The guided first game is not in this build yet: once the scene has
    // started, count its completion, so the next launch resumes the game in
    // progress.
    if (firstPlayPending_) ctx().prefs().SetString(CDefine::STAGE_LAUNCH_COUNTER_KEY, "1");
    firstPlayPending_ = false;
}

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
    firstPlayPending_ = true;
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

// ---------------------------------------------------------------- popups

void MenuController::LoadPopupFromResourcesFolder() {
    Context& c = ctx();
    GameObject* canvas = popupCanvas.get();
    if (!canvas) return;
    const bool tall = CObjectPoolingManager::ReturnScreenRatio(c) > 1.9f;
    size_t count = 0;
    const PopupEntry* entries = PopupEntries(count);
    for (size_t k = 0; k < count; ++k) {
        const PopupEntry& e = entries[k];
        if (!e.build) continue;
        GameObject* popup = c.Instantiate(e.build, canvas);
        if (!popup) continue;
        popup->name = e.name;
        if (tall) popup->transform.localScale = {CDefine::f_scaleRatio, CDefine::f_scaleRatio, 1};
        popup->SetActive(false);
    }
}

GameObject* MenuController::FindPopup(const std::string& name) const {
    GameObject* canvas = popupCanvas.get();
    if (!canvas) return nullptr;
    for (auto& ch : canvas->children())
        if (ch->name == name && !ch->pendingDestroy()) return ch.get();
    return nullptr;
}

bool MenuController::IsOpen(const std::string& name) const {
    for (auto& h : popupObjList)
        if (h && h->name == name) return true;
    return false;
}

void MenuController::PlayTouchSound() {
    if (AudioPlayer* a = AudioPlayer::Shared(ctx())) a->PlayInstance(item_touch_sound, 1);
}

void MenuController::SelectionVibration() {
    if (InGameManager* g = InGameManager::Board(ctx()).manager.get()) g->VibrateExecution(7);
}

void MenuController::OpenNow(GameObject* popup) {
    // Listed first, so that the popup's own behaviours see it open as it shows.
    popupObjList.push_back(Handle<GameObject>(popup));
    popup->SetActive(true);
    // Game time stops from the next frame on.
    ctx().SetTimeScale(0);
}

void MenuController::ShowPopup(const std::string& s_popupName) {
    const PopupEntry* e = FindPopupEntry(s_popupName);
    if (!e || IsWaiting(s_popupName)) return;
    GameObject* canvas = popupCanvas.get();
    if (!canvas) return;
    for (size_t k = 0; k < canvas->childCount(); ++k) {
        GameObject* child = canvas->child(k);
        if (child->name != s_popupName || child->activeSelf() || child->pendingDestroy()) continue;
        if (e->delay > 0) {
            ShoPopupWithDealy(s_popupName, e->delay, child);
            return;
        }
        if (e->touchSound) PlayTouchSound();
        if (e->vibrate) SelectionVibration();
        if (e->opens && !e->opens(*this)) return;
        if (e->beforeOpen) e->beforeOpen(*this);
        OpenNow(child);
        if (e->afterOpen) e->afterOpen(*this);
        return;
    }
}

void MenuController::ShoPopupWithDealy(const std::string& s_popupName, float f_delayTime, GameObject* childObj) {
    // The wait is in game time: it stands still while another popup is open.
    waiting_.insert(s_popupName);
    Handle<GameObject> child(childObj);
    std::string name = s_popupName;
    showPopupCoroutine = StartRoutine(Routine().Wait(f_delayTime).Then([this, child, name] {
        waiting_.erase(name);
        GameObject* popup = child.get();
        if (!popup || popup->activeSelf() || IsOpen(name)) return;
        OpenNow(popup);
        if (const PopupEntry* e = FindPopupEntry(name); e && e->afterOpen) e->afterOpen(*this);
    }),
                                      "ShoPopupWithDealy");
}

void MenuController::HideMyPopup(const std::string& s_myPopupName) {
    GameObject* canvas = popupCanvas.get();
    if (!canvas) return;
    for (auto& ch : canvas->children())
        if (ch->name == s_myPopupName) ch->SetActive(false);
    popupObjList.erase(std::remove_if(popupObjList.begin(), popupObjList.end(),
                                      [&](const Handle<GameObject>& h) { return !h || h->name == s_myPopupName; }),
                       popupObjList.end());
}

void MenuController::HideAllPopup() {
    popupObjList.clear();
    if (GameObject* canvas = popupCanvas.get())
        for (auto& ch : canvas->children()) ch->SetActive(false);
}

void MenuController::PopupYesButtonAction(const std::string& s_myPopupName) {
    if (const PopupEntry* e = FindPopupEntry(s_myPopupName); e && e->yes) e->yes(*this);
}

void MenuController::ShowHowToPlay() {
    HideAllPopup();
    CAnalyticsManager::Log(ctx(), "MenuController", "POPUP", "HOW_TO_PLAY_POPUP");
    ShowPopup(CDefine::HOW_TO_PLAY_POPUP);
}

void MenuController::RestartGame() {
    Context& c = ctx();
    CPrefs::SaveGameStatus(c, e_GameStatus::isEnded);
    f_currentProgress = 0;
    StageDataManager::ResetStageBuildingKeyValue(c);
    InGameManager::Board(c).b_thereIsNewBuilding = false;
    CPrefs::SaveLastActionedPos(c, -1);
    CAnalyticsManager::Log(c, "MenuController", "Retry", GetLaunchCount(c));
    c.LoadScene(c.ActiveScene());
}

void MenuController::BackKeyAction() {
    if (popupObjList.empty()) {
        ShowPopup(CDefine::EXIT_POPUP);
        return;
    }
    // Decided on the popups open now; closing one must not make the walk skip the next.
    std::vector<Handle<GameObject>> open = popupObjList;
    for (auto& h : open) {
        GameObject* p = h.get();
        if (!p) continue;
        Button* first = p->GetComponentInChildren<Button>();
        if (!first) continue;
        const std::string& n = first->gameObject()->name;
        if (n == CDefine::NO_BUTTON || n == CDefine::YES_BUTTON || n == CDefine::CLOSE_BUTTON) HideMyPopup(p->name);
    }
}

void MenuController::ResponseShowVideoAd() {
    // Offers are watched and their rewards granted by the offers' own
    // behaviour; until it is in place an answered offer grants nothing.
}

}  // namespace cb
