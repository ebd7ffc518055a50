/*
 * Ties the name of each in-game popup to the functions that build it, run as it opens and answer
 * its buttons. The functions ahead of kPopups are the steps its rows point to. A step receives
 * nothing but the MenuController, so whatever else it needs comes from there, from the Context it
 * hands out or from static calls. The table is constant and keeps no state: FindPopupEntry picks
 * one row by name and PopupEntries hands out the whole array. A row takes PopupEntry's default for
 * a field it leaves out, and the fields it names must follow their order of declaration.
 */
#include "game/menu/PopupTable.h"

#include <iterator>

#include "engine/Context.h"
#include "game/menu/DailyBonusPopupManager.h"
#include "game/menu/GetGiftPopupManager.h"
#include "game/menu/MenuController.h"
#include "game/menu/templates/PopupTemplates.h"
#include "game/play/CDefine.h"
#include "game/services/NotificationManager.h"
#include "game/play/ScoreManager.h"
#include "game/progression/CityTargetBuildingPopupManager.h"
#include "game/progression/NewBuildingPopupListManager.h"
#include "game/progression/NewBuildingPopupManager.h"
#include "game/progression/NewcityUnlockPopupManager.h"
#include "game/progression/ProgressionTexts.h"
#include "game/progression/StageDataManager.h"
#include "game/shell/LanguageCode.h"
#include "game/services/CAnalyticsManager.h"

namespace cb {

namespace {

void Quit(MenuController& m) {
    // Everything written so far reaches the store before the app goes.
    Context& c = m.ctx();
    // Must stay ahead of RequestQuit, since nothing after that call is sure to run.
    c.prefs().FlushNow();
    c.RequestQuit();
}

// The "yes" of the retry popup. The texts and the score are reset and the popup is closed before
// RestartGame, so the new game does not begin under an open question.
void Retry(MenuController& m) {
    Context& c = m.ctx();
    // The scene may have no ScoreManager; then only the texts are skipped, as the score reset
    // below is static and needs no instance.
    if (ScoreManager* s = ScoreManager::Find(c)) s->InitializeText();
    ScoreManager::ResetCurrentScore(c);
    m.HideMyPopup(CDefine::RETRY_POPUP);
    m.RestartGame();
}

// Shared "yes" answer of the popups that offer a video for a reward. The reward is a template
// argument and the popup's name a plain one; the lambdas in the table supply both and capture
// nothing, which lets them convert to the plain function pointer a Step is.
template <e_VideoAds reward>
void WatchOffer(MenuController& m, const char* popup) {
    m.HideMyPopup(popup);
    // ResponseShowVideoAd takes no argument, so the kind of reward travels in this field and has
    // to be set before the call.
    m.eStarVideo = reward;
    m.ResponseShowVideoAd();
}

// Finds the behaviour of type T on a popup's root object. The result is null when the popup is not
// found or carries no such component, so callers test it before use.
template <class T>
T* PopupBehaviour(MenuController& m, const char* popup) {
    GameObject* p = m.FindPopup(popup);
    return p ? p->GetComponent<T>() : nullptr;
}

// The reward popups draw their item as they open and grant it on confirm.
void DailyBonusOpened(MenuController& m) {
    // Runs on each opening of the popup, whether or not its behaviour is found below.
    NotificationManager::Init(m.ctx());
    if (auto* r = PopupBehaviour<DailyBonusPopupManager>(m, CDefine::DAILY_BONUS_POPUP)) r->GenerateGifts(CDefine::DAILY_BONUS_POPUP);
}
void DailyBonusClaimed(MenuController& m) {
    if (auto* r = PopupBehaviour<DailyBonusPopupManager>(m, CDefine::DAILY_BONUS_POPUP)) r->ConfirmButtonAction();
    // The next bonus is due a day from the claim: so is the reminder.
    NotificationManager::AndroidPushNotification(m.ctx());
}
void GiftOpened(MenuController& m) {
    if (auto* r = PopupBehaviour<GetGiftPopupManager>(m, CDefine::GIFT_POPUP)) r->GenerateGifts(CDefine::GIFT_POPUP);
}
// Unlike the daily bonus, a claimed gift asks for no reminder.
void GiftClaimed(MenuController& m) {
    if (auto* r = PopupBehaviour<GetGiftPopupManager>(m, CDefine::GIFT_POPUP)) r->ConfirmButtonAction();
}

void NewBuildingOpened(MenuController& m) {
    // Read once, so the level that is logged and the building that is pictured are the same.
    const int level = StageDataManager::Data(m.ctx()).i_progressBuildingNumber;
    CAnalyticsManager::Log(m.ctx(), "MenuController", "NEW_BUILDING_POPUP", level);
    if (auto* b = PopupBehaviour<NewBuildingPopupManager>(m, CDefine::NEW_BUILDING_POPUP)) b->ShowNewBuildingImage(level);
}

void BuildingListOpened(MenuController& m) {
    // The list is refreshed on each opening, so buildings unlocked since the last one are taken
    // in.
    if (auto* b = PopupBehaviour<NewBuildingPopupListManager>(m, CDefine::NEW_BUILDING_LIST_POPUP))
        b->UpdateUnlockedBuildingList();
    CAnalyticsManager::Log(m.ctx(), "MenuController", "POPUP", CDefine::NEW_BUILDING_LIST_POPUP);
}

void NewCityOpened(MenuController& m) {
    Context& c = m.ctx();
    // Only the log entry depends on state 2. The popup is filled below in any state, so moving
    // that call under this test would leave it unfilled when the state has changed during the
    // delay.
    if (StageDataManager::ReadUnlockState(c) == 2)
        CAnalyticsManager::Log(c, "MenuController", "NEW_CITY_UNLOCK_POPUP", StageDataManager::ReturnCityNewMarkKeyValue(c));
    // Filled for the city the unlock announced, also when the city list was
    // looked at during the opening delay (which marks the news as seen).
    if (auto* b = PopupBehaviour<NewcityUnlockPopupManager>(m, CDefine::NEW_CITY_UNLOCK_POPUP)) b->ShowNewCity();
}

void GoToNewCityOpened(MenuController& m) {
    // The question names the city it travels to.
    Context& c = m.ctx();
    // Valid stages run from 0 to StageCount - 1: with 5 stages, -1 and 5 both return here and the
    // description keeps the text it had. The check comes before the index is used to make the
    // question.
    if (m.i_selectedStageNo < 0 || m.i_selectedStageNo >= StageDataManager::StageCount(c)) return;
    // Each link may be absent (popup, description child, Text component), and a missing one leaves
    // the popup as it is.
    if (GameObject* p = m.FindPopup(CDefine::GO_TO_NEW_CITY_POPUP))
        if (GameObject* d = p->FindChild(CDefine::DESCRIPTION_TEXT))
            if (auto* t = d->GetComponent<Text>()) {
                // The text is set first, then the font of the current language is applied to the
                // same label.
                t->text = ProgressionTexts::TravelQuestion(c, m.i_selectedStageNo);
                LanguageCode::ApplyFont(c, t);
            }
}

// Fills the popup after it shows; without its behaviour the popup stays as its template built it.
void CityTargetOpened(MenuController& m) {
    if (auto* b = PopupBehaviour<CityTargetBuildingPopupManager>(m, CDefine::CITY_TARGET_POPUP)) b->CityTargetSetup();
}

// Every popup of the in-game scene.
const PopupEntry kPopups[] = {
    {.name = CDefine::DAILY_BONUS_POPUP,
     .build = BuildDailyBonusPopup,
     .notice = true,
     .touchSound = false,
     .vibrate = false,
     .afterOpen = DailyBonusOpened,
     .confirm = DailyBonusClaimed},
    {.name = CDefine::GIFT_POPUP,
     .build = BuildGetGiftsPopup,
     .touchSound = false,
     .vibrate = false,
     .afterOpen = GiftOpened,
     .confirm = GiftClaimed},
    {.name = CDefine::NEW_BUILDING_POPUP,
     .build = BuildNewBuildingPopup,
     .delay = CDefine::NEW_BUILDING_DELAY,
     .notice = true,
     .afterOpen = NewBuildingOpened},
    {.name = CDefine::NEW_BUILDING_LIST_POPUP, .build = BuildBuildingListPopup, .afterOpen = BuildingListOpened},
    {.name = CDefine::AD_WITH256_BUILDING_POPUP,
     .build = BuildAds256BuildingPopup,
     .delay = CDefine::AD_WITH256_BUILDING_DELAY,
     .notice = true,
     .yes = [](MenuController& m) { WatchOffer<e_VideoAds::isLv8Bld>(m, CDefine::AD_WITH256_BUILDING_POPUP); }},
    {.name = CDefine::NEW_CITY_UNLOCK_POPUP,
     .build = BuildAchieveTargetPopup,
     .delay = CDefine::NEW_CITY_UNLOCK_DELAY,
     .notice = true,
     .afterOpen = NewCityOpened},
    {.name = CDefine::NEW_CITY_LIST_POPUP, .build = BuildCityListPopup},
    {.name = CDefine::GO_TO_NEW_CITY_POPUP,
     .build = BuildGoToNewCityPopup,
     .afterOpen = GoToNewCityOpened,
     .yes = [](MenuController& m) { m.GoToStageWith(); }},
    {.name = CDefine::CITY_TARGET_POPUP,
     .build = BuildCityTargetPopup,
     .delay = CDefine::NEW_BUILDING_DELAY,
     .notice = true,
     .afterOpen = CityTargetOpened},
    {.name = CDefine::HOW_TO_PLAY_POPUP, .build = BuildHowToPlayPopup, .touchSound = false, .vibrate = false},
    {.name = CDefine::RETRY_POPUP, .build = BuildRetryPopup, .yes = Retry},
    // The item pressed has sounded and vibrated already.
    {.name = CDefine::NOT_ENOUGH_ITEM_POPUP, .build = BuildNotEnoughItemPopup, .touchSound = false, .vibrate = false},
    {.name = CDefine::ZEPPELIN_POPUP,
     .build = BuildZeppelinPopup,
     .yes = [](MenuController& m) { WatchOffer<e_VideoAds::isZeppelin>(m, CDefine::ZEPPELIN_POPUP); }},
    {.name = CDefine::PREVIEWAD_POPUP,
     .build = BuildAdsForPreviewPopup,
     .vibrate = false,
     .yes = [](MenuController& m) { WatchOffer<e_VideoAds::isPreview>(m, CDefine::PREVIEWAD_POPUP); }},
    {.name = CDefine::EXIT_POPUP, .build = BuildExitPopup, .touchSound = false, .vibrate = false, .yes = Quit},
    {.name = CDefine::TUTORIAL_DONE, .build = BuildTutorialCompletePopup},
    {.name = CDefine::Wendlop_DOWNLOAD, .build = BuildWendlopDownloadPopup, .notice = true},
    {.name = CDefine::SETTINGS_POPUP, .build = BuildSettingsPopup},
    {.name = CDefine::ACHIEVEMENTS_POPUP,
     .build = BuildAchievementsPopup,
     .beforeOpen = [](MenuController& m) { FillAchievementsPopup(m.ctx(), m.FindPopup(CDefine::ACHIEVEMENTS_POPUP)); }},
    {.name = CDefine::LEADERBOARD_POPUP,
     .build = BuildLeaderboardPopup,
     .beforeOpen = [](MenuController& m) { OpenLeaderboardPopup(m.ctx(), m.FindPopup(CDefine::LEADERBOARD_POPUP)); }},
    {.name = CDefine::CRASH_NOTICE_POPUP, .build = BuildCrashNoticePopup, .notice = true},
};

}  // namespace

// Walks the table from the top and compares whole names, case included, so the first match wins if
// a name is listed twice. The pointer leads into the static table: it stays valid while the
// program runs and must not be freed. Callers have to handle nullptr for an unknown name.
const PopupEntry* FindPopupEntry(const std::string& name) {
    for (const PopupEntry& e : kPopups)
        if (name == e.name) return &e;
    return nullptr;
}

const PopupEntry* PopupEntries(size_t& count) {
    // Taken from the array itself, so a row added to the table is counted without a second edit
    // here.
    count = std::size(kPopups);
    // Points at the first of `count` adjacent entries; reading past them is out of bounds.
    return kPopups;
}

}  // namespace cb
