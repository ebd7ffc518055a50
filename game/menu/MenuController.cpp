#include "game/menu/MenuController.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Context.h"
#include "game/play/CDefine.h"
#include "game/play/CPrefs.h"
#include "game/play/InGameManager.h"
#include "game/shell/AudioPlayer.h"
#include "game/tutorial/TutorialManager.h"
#include "game/play/UIManager.h"
#include "game/progression/StageDataManager.h"
#include "game/menu/PopupManager.h"
#include "game/menu/PopupTable.h"
#include "game/merge/CObjectPoolingManager.h"
#include "game/play/InGameManager.h"
#include "game/play/ScoreManager.h"
#include "game/play/UIManager.h"
#include "game/services/CAnalyticsManager.h"
#include "game/shell/MusicController.h"
#include "game/shell/LanguageCode.h"
#include "game/shell/CLanguageControl.h"
#include "game/services/CAchievementManager.h"
#include "game/services/GameServiceManager.h"
#include "game/menu/ZeppelinManager.h"
#include "game/merge/BrickManager.h"
#include "game/shell/AudioPlayer.h"

namespace cb {

void MenuController::Awake() {
    // A reveal that was running when the game was left goes on from its stored seconds.
    if (int left = StoredRevealSeconds(ctx()); left > 0) i_adRemainedTimeValue = left;
    FirsttimeToPlayGame();
    // Made before the board wakes, so that what it asks for as it starts finds them.
    LoadPopupFromResourcesFolder();
    CAnalyticsManager::Log(ctx(), "MenuController", "MainSceneLoad", "complete");
    i_selectedStageNo = -1;
}

void MenuController::Start() {
    RepairCityStatusFirstPass();
    BindProgressButtons();
    // The guided first game holds every button until it hands one over; its
    // end raises the launch count.
    if (firstPlayPending_)
        if (InGameManager* g = ctx().Get<BoardState>().manager.get(); g && g->uIManager) g->uIManager->TurnOffAllButtons();
    firstPlayPending_ = false;
    // The preview reveal: offered, or going on from where it was.
    if (Button* b = showNextBrickBtn.get()) {
        b->RemoveAllListeners();
        b->AddListener([this] { ShowPopup(CDefine::PREVIEWAD_POPUP); });
    }
    if (i_adRemainedTimeValue <= 0) InitializeTimer();
    else ShowVideoAdsToSeeNextBrick();
    if (DailyBonusDue()) ShowPopup(CDefine::DAILY_BONUS_POPUP);
    // The maker's other game, from the fourth launch on, when the build names
    // its page; the launch count is asked first, so earlier launches leave the
    // popup's counter alone.
    if (GetLaunchCount(ctx()) > 3 && !ctx().platform().downloadLink.empty() && GetWendlopDownloadPopupShow(ctx()))
        ShowPopup(CDefine::Wendlop_DOWNLOAD);
    CAnalyticsManager::SetScreenName(ctx(), "MainGameScene", "MenuController");
    RepairCityStatusSecondPass();
}

bool MenuController::DailyBonusDue() { return CDefine::AleadyPassedDailyBonusTime(ctx(), CDefine::LAUNCH_TIME); }

bool MenuController::IsHeld(const std::string& name) const {
    return std::find(heldNotices_.begin(), heldNotices_.end(), name) != heldNotices_.end();
}

void MenuController::ReleaseHeldNotices() {
    // Game time stands still while a popup is open, so the wait ends only
    // once the guide's closing popup has been answered.
    StartRoutine(Routine().Wait(0.05f).Then([this] {
        holdingNotices_ = false;
        std::vector<std::string> held;
        held.swap(heldNotices_);
        for (const std::string& name : held) ShowPopup(name);
    }),
                 "ReleaseHeldNotices");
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

bool MenuController::GetWendlopDownloadTouchValue(Context& ctx) {
    return ctx.prefs().GetInt(CDefine::WENDLOP_DOWNLOAD_KEY, 0) != 0;
}

void MenuController::SetWendlopDownloadTouchValue(Context& ctx) { ctx.prefs().SetInt(CDefine::WENDLOP_DOWNLOAD_KEY, 1); }

bool MenuController::GetWendlopDownloadPopupShow(Context& ctx) {
    if (GetWendlopDownloadTouchValue(ctx)) return false;
    int n = ctx.prefs().GetInt(CDefine::WENDLOP_POPUP_COUNT_KEY, 0);
    // A count below zero or near the largest int is damage: it starts again
    // (and shows), rather than never showing or overflowing.
    if (n < 0 || n > 1000000000) {
        ctx.log.Warn(std::string("stored ") + CDefine::WENDLOP_POPUP_COUNT_KEY + " = " + std::to_string(n) +
                     " is no count of launches: read as 0");
        n = 0;
    }
    ctx.prefs().SetInt(CDefine::WENDLOP_POPUP_COUNT_KEY, n + 1);
    return n % 5 == 0;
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
    // The buttons show the grant whichever of us woke first.
    if (InGameManager* g = c.Get<BoardState>().manager.get()) g->UpdateItemNumbersOnButtons();
    // A city already opened or completed is never locked again (a launch count
    // read as 0 from a damaged store brings the player here too).
    for (int i = 0; i < StageDataManager::StageCount(c); ++i) {
        const std::string was = StageDataManager::ReadStatus(c, i, "-");
        if (was == CDefine::STAGE_COMPLETE || (i > 0 && was == CDefine::STAGE_INPROGRESS)) continue;
        StageDataManager::WriteStatus(c, i, i == 0 ? CDefine::STAGE_INPROGRESS : CDefine::STAGE_LOCKED);
    }
    firstPlayPending_ = true;
    holdingNotices_ = true;
    isThisFirstPlay = true;
    i_FirstPlayStep = 0;
}

// ---------------------------------------------------------------- city progress

namespace {
template <class T>
T* FindPart(Context& c, const char* name) {
    GameObject* o = c.FindByName(name, true);
    return o ? o->GetComponent<T>() : nullptr;
}
template <class T>
T* Part(Context& c, Handle<T>& h, const char* name) {
    if (!h) h = Handle<T>(FindPart<T>(c, name));
    return h.get();
}
}  // namespace

void MenuController::BindProgressButtons() {
    // The map button opens the city list, the target building the building list.
    Context& c = ctx();
    Handle<MenuController> self(this);
    auto bind = [&](const char* object, const char* popup) {
        if (Button* b = FindPart<Button>(c, object))
            b->AddListener([self, popup] {
                if (MenuController* m = self.get()) m->ShowPopup(popup);
            });
    };
    bind(CDefine::MAP_BUTTON_OBJ, CDefine::NEW_CITY_LIST_POPUP);
    bind(CDefine::BUILDING_LIST_BUTTON_OBJ, CDefine::NEW_BUILDING_LIST_POPUP);
}

void MenuController::UpdateStageInformation() {
    Context& c = ctx();
    const int city = StageDataManager::Data(c).i_currentStageDataNumber;
    if (Text* t = Part(c, s_cityName, CDefine::CITY_TITLE_OBJ)) {
        t->text = CLanguageControl::GetText(c, StageDataManager::ReturnStageCityCode(c)) + ", " +
                  CLanguageControl::GetText(c, StageDataManager::ReturnStageCountryCode(c));
        LanguageCode::ApplyFont(c, t);
    }
    c.clearColor = StageDataManager::ReturnBackgroundColor(c);
    const std::string prefix = StageDataManager::ReturnPrefix(c, city);
    if (auto* bg = FindPart<SpriteRenderer>(c, CDefine::CITY_BACKGROUND_OBJ)) bg->sprite = prefix + "bg";
    if (auto* board = FindPart<SpriteRenderer>(c, CDefine::BOARD_BACKGROUND_OBJ))
        board->sprite = StageDataManager::ReturnSpriteBoardImage(c);
}

void MenuController::UpdateStageProgressData() {
    Context& c = ctx();
    const StageData& d = StageDataManager::Data(c);
    // The best level ever reached here against the city's target.
    f_targetValue = static_cast<float>(StageDataManager::ReturnTargetLevel(c));
    f_progress = static_cast<float>(d.i_UnlockedBuildingNumber);
    f_currentProgress = static_cast<float>(d.i_progressBuildingNumber);
    // The target is reached, now or earlier: the unlock of the next city is
    // pending until the board is still (only once: any state but 0 stays).
    if (f_targetValue <= f_progress) {
        f_progress = f_targetValue;
        if (StageDataManager::ReadUnlockState(c) == 0) StageDataManager::WriteUnlockState(c, 1);
        UpdateNewCityNotification();
        i_selectedStageNo = d.i_nextStageDataNumber;
    }
    UpdateNewBuildingNotification();
    // A building from level 8 up raises its notice once a game.
    if (d.i_progressBuildingNumber > CDefine::MIN_BUILDING_LEVEL &&
        StageDataManager::ReadNoticeState(c, d.i_progressBuildingNumber) <= 1) {
        InGameManager::Board(c).b_thereIsNewBuilding = true;
        c.prefs().SetInt(StageDataManager::ReturnStageBuildingKeyValue(c), 2);
    }
    // The target is a level from 1 up, so the bar never divides by zero.
    float fraction = std::min(f_progress / std::max(f_targetValue, 1.0f), 1.0f);
    if (Slider* bar = Part(c, sliderBar, CDefine::PROGRESS_BAR_OBJ)) bar->value = fraction;
    if (Image* fill = Part(c, sliderFill, CDefine::PROGRESS_FILL_OBJ)) fill->fillAmount = fraction;
    if (Text* t = Part(c, unlockedBrickText, CDefine::PROGRESS_TEXT_OBJ))
        t->text = ReturnRemainBrickString(static_cast<int>(f_progress));
}

std::string MenuController::ReturnRemainBrickString(int i_value) const {
    return std::to_string(i_value) + "/" + std::to_string(StageDataManager::ReturnTargetLevel(ctx()));
}

void MenuController::InitializeNewBuildingNotification() {
    Context& c = ctx();
    if (Text* t = Part(c, newBuildingNotiText, CDefine::NEW_BUILDING_NOTI_TEXT_OBJ)) t->text.clear();
    if (Image* bg = Part(c, newBuildingNotiBgImage, CDefine::NEW_BUILDING_NOTI_BG_OBJ)) bg->color.a = 0;
    UpdateNewBuildingNotification();
}

void MenuController::UpdateNewBuildingNotification() {
    Context& c = ctx();
    // The acknowledged level reads never above the level reached: no negative badge.
    const int a = StageDataManager::ReadAcknowledgedLevel(c);
    const int u = StageDataManager::Data(c).i_UnlockedBuildingNumber;
    Text* t = Part(c, newBuildingNotiText, CDefine::NEW_BUILDING_NOTI_TEXT_OBJ);
    Image* bg = Part(c, newBuildingNotiBgImage, CDefine::NEW_BUILDING_NOTI_BG_OBJ);
    if (a == u) {
        if (bg) bg->color.a = 0;
        if (t) t->text.clear();
        return;
    }
    if (bg) bg->color = {0.9f, 0.16f, 0.2f, 1};
    if (t) t->text = std::to_string(u - a);
}

void MenuController::UpdateNewCityNotification() {
    Context& c = ctx();
    const float alpha = StageDataManager::ReadUnlockState(c) > 0 ? 1.0f : 0.0f;
    for (auto* h : {&cityNewMarkImage01, &cityNewMarkImage02}) {
        const char* name = h == &cityNewMarkImage01 ? CDefine::CITY_NEW_MARK1_OBJ : CDefine::CITY_NEW_MARK2_OBJ;
        if (Image* img = Part(c, *h, name)) img->color = {1, 1, 1, alpha};
    }
}

void MenuController::CheckPendingNotices() {
    Context& c = ctx();
    BoardState& b = InGameManager::Board(c);
    StageData& d = StageDataManager::Data(c);
    if (b.b_thereIsNewBuilding) {
        b.b_thereIsNewBuilding = false;
        ShowPopup(CDefine::NEW_BUILDING_POPUP);
    }
    if (StageDataManager::ReadUnlockState(c) != 1) return;
    const int next = d.i_nextStageDataNumber;
    StageDataManager::WriteUnlockState(c, 2);
    NewCityUnlockStageStatusSave();
    UnlockCity(next);
    i_announcedStageNo = next;
    ShowPopup(CDefine::NEW_CITY_UNLOCK_POPUP);
}

void MenuController::NewCityUnlockStageStatusSave() {
    Context& c = ctx();
    const StageData& d = StageDataManager::Data(c);
    StageDataManager::WriteStatus(c, d.i_currentStageDataNumber, CDefine::STAGE_COMPLETE);
    // Only a locked city opens: a city completed already stays complete.
    if (StageDataManager::ReadStatus(c, d.i_nextStageDataNumber, "-") == CDefine::STAGE_LOCKED)
        StageDataManager::WriteStatus(c, d.i_nextStageDataNumber, CDefine::STAGE_INPROGRESS);
}

void MenuController::UnlockCity(int i) {
    Context& c = ctx();
    // There is no city past the last one: nothing to open, flag or report.
    if (i < 0 || i >= StageDataManager::StageCount(c)) return;
    const std::string status = StageDataManager::ReadStatus(c, i, "-");
    if (status == CDefine::STAGE_LOCKED || status == "-")
        StageDataManager::WriteStatus(c, i, CDefine::STAGE_INPROGRESS);
    c.prefs().SetInt(CDefine::ACHIEVEMENT_CITY_UNLOCKED_KEY + std::to_string(i), 1);
    CAchievementManager::AchieveData(c, CAchievementManager::e_Type::city, i);
}

void MenuController::RepairCityStatusFirstPass() {
    Context& c = ctx();
    const int n = StageDataManager::StageCount(c);
    // A city whose target was reached is complete and its successor open; a
    // successor completed already stays complete.
    for (int i = 0; i < n; ++i) {
        if (StageDataManager::ReadBuildingLevel(c, i) < StageDataManager::ReturnTargetLevel(c, i)) continue;
        StageDataManager::WriteStatus(c, i, CDefine::STAGE_COMPLETE);
        if (i + 1 < n && StageDataManager::ReadStatus(c, i + 1, "-") != CDefine::STAGE_COMPLETE)
            StageDataManager::WriteStatus(c, i + 1, CDefine::STAGE_INPROGRESS);
    }
}

void MenuController::RepairCityStatusSecondPass() {
    Context& c = ctx();
    const int n = StageDataManager::StageCount(c);
    for (int i = 0; i + 1 < n; ++i)
        if (StageDataManager::ReadStatus(c, i, "-") == CDefine::STAGE_COMPLETE &&
            StageDataManager::ReadStatus(c, i + 1, "-") == CDefine::STAGE_LOCKED)
            StageDataManager::WriteStatus(c, i + 1, CDefine::STAGE_INPROGRESS);
}

void MenuController::GoToStageWith() {
    Context& c = ctx();
    // No city chosen, or none past the last one: nothing happens.
    if (i_selectedStageNo < 0 || i_selectedStageNo >= StageDataManager::StageCount(c)) return;
    // The city's best goes to its leaderboard before the city changes.
    if (GameObject* o = c.FindWithTag(CDefine::TAG_UI_MANAGER))
        if (auto* ui = o->GetComponent<UIManager>()) ui->SaveLastScoreToLeaderBoard();
    if (ScoreManager* sm = ScoreManager::Find(c)) sm->InitializeText();
    ScoreManager::ResetCurrentScore(c);
    // The new city becomes the current one and its data is read.
    c.prefs().SetString(CDefine::CURRENT_STAGE_KEY, std::to_string(i_selectedStageNo));
    StageDataManager::InitStageData(c);
    StageDataManager::LoadStageData(c);
    InitializeNewBuildingNotification();
    if (GameObject* z = c.FindWithTag(CDefine::TAG_ZEPPELIN))
        if (auto* zm = z->GetComponent<ZeppelinManager>()) zm->InitialZeppelinPos();
    if (MusicController* m = MusicController::Find(c)) m->UpdatePlayMusic(i_selectedStageNo);
    // The choice is used up, and the new city starts on a fresh board.
    i_selectedStageNo = -1;
    RestartGame();
}

void MenuController::SelectCityOnTheList(int i) {
    Context& c = ctx();
    // Only a city of the table other than the one being played can be chosen.
    if (i < 0 || i >= StageDataManager::StageCount(c) || i == StageDataManager::Data(c).i_currentStageDataNumber)
        return;
    i_selectedStageNo = i;
    const std::string status = StageDataManager::ReadStatus(c, i, CDefine::STAGE_LOCKED);
    HideAllPopup();
    // A locked city picked opens at once, whatever the answer to the question.
    if (status == CDefine::STAGE_LOCKED) UnlockCity(i);
    ShowPopup(CDefine::GO_TO_NEW_CITY_POPUP);
}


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
    PopupManager::StackBackdrop(popupBlackBG.get(), popupObjList);
    popup->SetActive(true);
    // Game time stops from the next frame on.
    ctx().SetTimeScale(0);
}

void MenuController::ShowPopup(const std::string& s_popupName) {
    if (isThisFirstPlay && s_popupName == CDefine::PREVIEWAD_POPUP) {
        // In the guided game the reveal is granted at once and ends the guide.
        TutorialManager* t = ctx().FindObjectOfType<TutorialManager>(true);
        if (!t || t->shownStep != 11) return;
        eStarVideo = e_VideoAds::isPreview;
        ResponseShowVideoAd();
        t->FinishTutorial();
        return;
    }
    const PopupEntry* e = FindPopupEntry(s_popupName);
    if (!e || IsWaiting(s_popupName)) return;
    if (e->notice && GuideHoldsNotices()) {
        if (!IsHeld(s_popupName)) heldNotices_.push_back(s_popupName);
        return;
    }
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
    // The popup that is on top now is undimmed from this frame on.
    PopupManager::StackBackdrop(popupBlackBG.get(), popupObjList);
}

void MenuController::HideAllPopup() {
    popupObjList.clear();
    if (GameObject* canvas = popupCanvas.get())
        for (auto& ch : canvas->children()) ch->SetActive(false);
}

void MenuController::PopupYesButtonAction(const std::string& s_myPopupName) {
    if (const PopupEntry* e = FindPopupEntry(s_myPopupName); e && e->yes) e->yes(*this);
}

void MenuController::ShowLeaderboard() {
    Handle<MenuController> self(this);
    GameServiceManager::ShowLeaderboard(ctx(), [self] {
        if (MenuController* m = self.get()) m->ShowPopup(CDefine::LEADERBOARD_POPUP);
    });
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
    Context& c = ctx();
    switch (eStarVideo) {
        case e_VideoAds::isZeppelin:
            if (GameObject* z = c.FindWithTag(CDefine::TAG_ZEPPELIN))
                if (auto* zm = z->GetComponent<ZeppelinManager>()) zm->ResetZeppelin();
            ShowPopup(CDefine::GIFT_POPUP);
            break;
        case e_VideoAds::isLv8Bld:
            if (InGameManager* g = InGameManager::Board(c).manager.get()) {
                if (BrickManager* bm = g->newBrickManager.get(); bm && g->b_loadedNewBrick) {
                    bm->ShowValue(256);
                    bm->SetSortingOrders(0);
                    CPrefs::SavePreviewBrickValue(c, 0, "256");
                    // The queue's snapshot of this hand holds the 256 too, so
                    // an undo of the first drop gives the 256 back.
                    if (!g->s_BrickPreviewListList.empty() && !g->s_BrickPreviewListList.back().empty())
                        g->s_BrickPreviewListList.back()[0] = "256";
                }
            }
            break;
        case e_VideoAds::isPreview: ShowVideoAdsToSeeNextBrick(); break;
        case e_VideoAds::isNone: break;
    }
    eStarVideo = e_VideoAds::isNone;
}

// ---------------------------------------------------------------- preview reveal

int MenuController::StoredRevealSeconds(Context& ctx) {
    const int v = ctx.prefs().GetInt(CDefine::PREV_TIMER_KEY, 0);
    if (v >= 0 && v <= CDefine::PREV_TIMER_SECONDS) return v;
    ctx.log.Warn(std::string("stored ") + CDefine::PREV_TIMER_KEY + " = " + std::to_string(v) +
                 " is no reveal time: read as none");
    return 0;
}

std::string MenuController::ReturnRemainedTimeText(float f_timeValue) {
    const int t = f_timeValue > 0 ? static_cast<int>(f_timeValue) : 0;
    return "-" + std::to_string(t / 60) + ":" + std::to_string(t % 60);
}

void MenuController::ShowVideoAdButtons() {
    if (Button* b = showNextBrickBtn.get()) {
        if (GameObject* parent = b->gameObject()->parent())
            if (auto* img = parent->GetComponent<Image>()) img->color = {1, 1, 1, 0};
        b->interactable = true;
    }
    if (Text* t = nextText.get()) t->color = {1, 1, 1, 1};
}

void MenuController::HideVideoAdButtons() {
    if (Button* b = showNextBrickBtn.get()) {
        if (GameObject* parent = b->gameObject()->parent())
            if (auto* img = parent->GetComponent<Image>()) img->color = {1, 1, 1, 1};
        b->interactable = false;
    }
    if (Text* t = nextText.get()) t->color = {1, 1, 1, 0};
}

void MenuController::InitializeTimer() {
    CancelInvoke("UpdateTimer");
    i_adRemainedTimeValue = CDefine::PREV_TIMER_SECONDS;
    if (Text* t = adRemainedTimerText.get()) t->text.clear();
    ShowVideoAdButtons();
}

void MenuController::ShowVideoAdsToSeeNextBrick() {
    HideVideoAdButtons();
    // One countdown at a time, and a reveal that has begun is stored at once.
    CancelInvoke("UpdateTimer");
    if (i_adRemainedTimeValue <= 0 || i_adRemainedTimeValue > CDefine::PREV_TIMER_SECONDS)
        i_adRemainedTimeValue = CDefine::PREV_TIMER_SECONDS;
    ctx().prefs().SetInt(CDefine::PREV_TIMER_KEY, i_adRemainedTimeValue);
    Invoke("UpdateTimer", 1, [this] { UpdateTimer(); });
    if (Text* t = adRemainedTimerText.get()) t->text = ReturnRemainedTimeText(static_cast<float>(i_adRemainedTimeValue));
}

void MenuController::UpdateTimer() {
    --i_adRemainedTimeValue;
    if (i_adRemainedTimeValue < 0) i_adRemainedTimeValue = 0;
    ctx().prefs().SetInt(CDefine::PREV_TIMER_KEY, i_adRemainedTimeValue);
    if (i_adRemainedTimeValue < 1) {
        InitializeTimer();
        return;
    }
    if (Text* t = adRemainedTimerText.get()) t->text = ReturnRemainedTimeText(static_cast<float>(i_adRemainedTimeValue));
    Invoke("UpdateTimer", 1, [this] { UpdateTimer(); });
}


void MenuController::UseIngameItem(int i_ItemType) {
    Context& c = ctx();
    InGameManager* g = c.Get<BoardState>().manager.get();
    if (!g) return;
    // Nothing while bricks move, once the game is over, with no brick in
    // hand, or while a remove or upgrade is still at work.
    if (!g->ItemsCanAct()) return;
    g->VibrateExecution(7);
    AudioPlayer* audio = AudioPlayer::Shared(c);
    switch (static_cast<e_ItemType>(i_ItemType)) {
        case e_ItemType::undoBrick:
            if (audio) audio->PlayInstance(item_use_undo, 1);
            if (isThisFirstPlay) {
                g->SetUpgradeButtonInteractable(false);
                if (g->tutorialManager) g->tutorialManager->ShowFinalGuide(1.25f);
            }
            // Only an undo that acts is logged as used.
            if (g->i_undoBrickItemValue > 0 && !g->i_BrickMatrixListList.empty())
                CAnalyticsManager::Log(c, "UseIngameItem", "Undo_Item", "Used");
            g->UndoBrickItem();
            break;
        case e_ItemType::removeBrick:
            if (audio) audio->PlayInstance(item_touch_sound, 1);
            if (isThisFirstPlay) {
                g->SetUpgradeButtonInteractable(false);
                if (g->tutorialManager) g->tutorialManager->ShowFingerGuide(9);
            }
            CAnalyticsManager::Log(c, "UseIngameItem", "Broom_Item", "Select");
            g->RemoveBrickItem();
            break;
        case e_ItemType::upgradeBrick:
            if (audio) audio->PlayInstance(item_touch_sound, 1);
            if (isThisFirstPlay) {
                g->SetUpgradeButtonInteractable(false);
                if (g->tutorialManager) g->tutorialManager->ShowFingerGuide(7);
            }
            CAnalyticsManager::Log(c, "UseIngameItem", "Magic_Item", "Select");
            g->UpgradeBrickItem();
            break;
        case e_ItemType::skipNextBrick:
            g->SkipNextBrickItem();
            break;
        default: break;
    }
}

}  // namespace cb
