/*
 * Does the boot work of the two logo scenes, chosen by the active scene's name, and stops game
 * time while a notice is open. Awake starts the services or reads the tables, and Start then makes
 * the screen requests and reports the screen name. ShowNoticePopup only makes the notice active;
 * Update reads that state and sets the time scale from it.
 */
#include "game/shell/CompanySceneController.h"

#include "engine/Context.h"
#include "game/play/CDefine.h"
#include "game/services/CAchievementManager.h"
#include "game/services/CAnalyticsManager.h"
#include "game/services/CLeaderBoardManager.h"
#include "game/services/GameServiceManager.h"
#include "game/services/SocialSdkStarter.h"
#include "game/shell/CLanguageControl.h"
#include "game/shell/Scenes.h"

namespace cb {

namespace {
constexpr const char* kNoticeEvent = "Show_Notice_Popup";
constexpr const char* kShown = "show";
constexpr const char* kScreenClass = "CompanySceneController";
constexpr int kTweeners = 500, kSequences = 50;
constexpr int kFrameRate = 60;
}  // namespace

void CompanySceneController::Awake() {
    Context& c = ctx();
    // The game writes no debug output; its warnings (a damaged save read as
    // its default) stay, as they are what the player's report would carry.
    const std::string& scene = c.ActiveScene();
    if (scene == CDefine::CompanyLogoSceneName) {
        // The notice must start hidden, or Update would stop game time before ShowNoticePopup has
        // asked for it.
        if (GameObject* n = noticePopup.get())
            if (n->activeSelf()) n->SetActive(false);
        CAnalyticsManager::Start(c);
        SocialSdkStarter::InitSocialSdk(c);
        // Only a full stop is lifted; another time scale is left as it is.
        if (c.timeScale() == 0) c.SetTimeScale(1);
        GameServiceManager::OnLogin(c);
        c.tweens.SetCapacity(kTweeners, kSequences);
        c.tweens.KillAll();
        CLanguageControl::LoadFromFile(c);
        // Comes after the loading, since a table without rows makes the choice English.
        CLanguageControl::CheckDevice(c);
        CAnalyticsManager::Log(c, kNoticeEvent, CDefine::CompanyLogoSceneName, kShown);
    } else if (scene == CDefine::GameLogoSceneName) {
        CAchievementManager::LoadFromFile(c);
        CLeaderBoardManager::LoadFromFile(c);
        CAnalyticsManager::Log(c, kNoticeEvent, CDefine::GameLogoSceneName, kShown);
    }
}

void CompanySceneController::Start() {
    Context& c = ctx();
    const std::string& scene = c.ActiveScene();
    if (scene == CDefine::CompanyLogoSceneName) {
        ScreenRequests& screen = c.Get<ScreenRequests>();
        screen.neverSleep = true;
        screen.targetFrameRate = kFrameRate;
        CAnalyticsManager::SetScreenName(c, CDefine::CompanyLogoSceneName, kScreenClass);
    } else if (scene == CDefine::GameLogoSceneName) {
        CAnalyticsManager::SetScreenName(c, CDefine::GameLogoSceneName, kScreenClass);
    }
}

// With a notice object present, this overwrites the time scale on each update, so a scale set
// elsewhere does not last; without one the scale is left alone.
void CompanySceneController::Update() {
    // Game time stands still while the notice waits for its answer, so the
    // scene's wait for the fade stands still with it.
    if (GameObject* n = noticePopup.get()) ctx().SetTimeScale(n->activeSelf() ? 0 : 1);
}

void CompanySceneController::ShowNoticePopup() {
    Context& c = ctx();
    // Any stored value but 0 counts as agreed. The key is only read here, so showing the notice
    // does not mark it as answered.
    if (c.prefs().GetInt(CDefine::NOTICE_POPUP_KEY, 0) != 0) return;
    CAnalyticsManager::Log(c, kNoticeEvent, CDefine::CompanyLogoSceneName, kShown);
    if (GameObject* n = noticePopup.get()) n->SetActive(true);
}

}  // namespace cb
