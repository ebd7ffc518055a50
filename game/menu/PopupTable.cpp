#include "game/menu/PopupTable.h"

#include <iterator>

#include "engine/Context.h"
#include "game/menu/MenuController.h"
#include "game/menu/templates/PopupTemplates.h"
#include "game/play/CDefine.h"
#include "game/play/ScoreManager.h"
#include "game/progression/StageDataManager.h"
#include "game/services/CAnalyticsManager.h"

namespace cb {

namespace {

void Quit(MenuController& m) {
    // Everything written so far reaches the store before the app goes.
    Context& c = m.ctx();
    c.prefs().Flush();
    c.RequestQuit();
}

void Retry(MenuController& m) {
    Context& c = m.ctx();
    if (ScoreManager* s = ScoreManager::Find(c)) s->InitializeText();
    ScoreManager::ResetCurrentScore(c);
    m.HideMyPopup(CDefine::RETRY_POPUP);
    m.RestartGame();
}

template <e_VideoAds reward>
void WatchOffer(MenuController& m, const char* popup) {
    m.HideMyPopup(popup);
    m.eStarVideo = reward;
    m.ResponseShowVideoAd();
}

void NewBuildingOpened(MenuController& m) {
    CAnalyticsManager::Log(m.ctx(), "MenuController", "NEW_BUILDING_POPUP",
                           StageDataManager::Data(m.ctx()).i_progressBuildingNumber);
}

void BuildingListOpened(MenuController& m) {
    CAnalyticsManager::Log(m.ctx(), "MenuController", "POPUP", CDefine::NEW_BUILDING_LIST_POPUP);
}

// Every popup of the in-game scene.
const PopupEntry kPopups[] = {
    {.name = CDefine::DAILY_BONUS_POPUP, .build = BuildDailyBonusPopup, .touchSound = false, .vibrate = false},
    {.name = CDefine::GIFT_POPUP, .build = BuildGetGiftsPopup, .touchSound = false, .vibrate = false},
    {.name = CDefine::NEW_BUILDING_POPUP,
     .build = BuildNewBuildingPopup,
     .delay = CDefine::NEW_BUILDING_DELAY,
     .afterOpen = NewBuildingOpened},
    {.name = CDefine::NEW_BUILDING_LIST_POPUP, .build = BuildBuildingListPopup, .afterOpen = BuildingListOpened},
    {.name = CDefine::AD_WITH256_BUILDING_POPUP,
     .build = BuildAds256BuildingPopup,
     .delay = CDefine::AD_WITH256_BUILDING_DELAY,
     .yes = [](MenuController& m) { WatchOffer<e_VideoAds::isLv8Bld>(m, CDefine::AD_WITH256_BUILDING_POPUP); }},
    {.name = CDefine::NEW_CITY_UNLOCK_POPUP, .build = BuildAchieveTargetPopup, .delay = CDefine::NEW_CITY_UNLOCK_DELAY},
    {.name = CDefine::NEW_CITY_LIST_POPUP, .build = BuildCityListPopup},
    {.name = CDefine::GO_TO_NEW_CITY_POPUP, .build = BuildGoToNewCityPopup},
    {.name = CDefine::CITY_TARGET_POPUP, .build = BuildCityTargetPopup, .delay = CDefine::NEW_BUILDING_DELAY},
    {.name = CDefine::HOW_TO_PLAY_POPUP, .build = BuildHowToPlayPopup, .touchSound = false, .vibrate = false},
    {.name = CDefine::RETRY_POPUP, .build = BuildRetryPopup, .yes = Retry},
    {.name = CDefine::ZEPPELIN_POPUP,
     .build = BuildZeppelinPopup,
     .yes = [](MenuController& m) { WatchOffer<e_VideoAds::isZeppelin>(m, CDefine::ZEPPELIN_POPUP); }},
    {.name = CDefine::PREVIEWAD_POPUP,
     .build = BuildAdsForPreviewPopup,
     .vibrate = false,
     .yes = [](MenuController& m) { WatchOffer<e_VideoAds::isPreview>(m, CDefine::PREVIEWAD_POPUP); }},
    {.name = CDefine::EXIT_POPUP, .build = BuildExitPopup, .touchSound = false, .vibrate = false, .yes = Quit},
    {.name = CDefine::TUTORIAL_DONE, .build = BuildTutorialCompletePopup},
    {.name = CDefine::Wendlop_DOWNLOAD, .build = BuildWendlopDownloadPopup},
    {.name = CDefine::SETTINGS_POPUP, .build = BuildSettingsPopup},
    {.name = CDefine::ACHIEVEMENTS_POPUP, .build = BuildAchievementsPopup},
    {.name = CDefine::LEADERBOARD_POPUP, .build = BuildLeaderboardPopup},
};

}  // namespace

const PopupEntry* FindPopupEntry(const std::string& name) {
    for (const PopupEntry& e : kPopups)
        if (name == e.name) return &e;
    return nullptr;
}

const PopupEntry* PopupEntries(size_t& count) {
    count = std::size(kPopups);
    return kPopups;
}

}  // namespace cb
