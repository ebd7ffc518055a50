#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/UI.h"

namespace cb {

// The reward a watched offer grants.
enum class e_VideoAds { isNone = 0, isZeppelin = 1, isPreview = 2, isLv8Bld = 3 };

// The menu controller of the in-game scene: the popups, launch counting and
// the city's progress display.
class MenuController : public Behaviour {
public:
    // Popups: the canvas whose direct children they are, the open ones in
    // opening order, and the dimming background behind them.
    Handle<GameObject> popupCanvas;
    std::vector<Handle<GameObject>> popupObjList;
    Handle<GameObject> popupBlackBG;
    RoutineHandle showPopupCoroutine;  // the last delayed opening started
    e_VideoAds eStarVideo = e_VideoAds::isNone;
    std::string item_touch_sound = "item_touch";

    bool isThisFirstPlay = false;
    int i_FirstPlayStep = 0;
    float f_currentProgress = 0;

    void Awake() override;
    void Start() override;

    // Makes every popup of the table, hidden, under the popup canvas.
    void LoadPopupFromResourcesFolder();
    // Opens a popup by name, at once or after its delay; an unknown name, a
    // popup already open and a popup already waiting to open are ignored.
    void ShowPopup(const std::string& s_popupName);
    void HideMyPopup(const std::string& s_myPopupName);
    void HideAllPopup();
    void PopupYesButtonAction(const std::string& s_myPopupName);
    void ShowHowToPlay();
    // The city's leaderboard, once the player is signed in to the game service.
    void ShowLeaderboard();
    // Ends the game in progress and loads the scene again: a new game in the same city.
    void RestartGame();
    // The back key: "Exit" with no popup open, else closes every open popup
    // whose first button is a yes, no or close button.
    void BackKeyAction();
    // The watched offer's reward (eStarVideo).
    void ResponseShowVideoAd();

    bool IsOpen(const std::string& name) const;
    bool IsWaiting(const std::string& name) const { return waiting_.count(name) != 0; }
    // The guided first game shows only its own guide: a notice asked for
    // from its set-up until its closing popup has been answered is held (see
    // PopupEntry::notice).
    bool GuideHoldsNotices() const { return holdingNotices_; }
    bool IsHeld(const std::string& name) const;
    // Asks again for the held notices, in the order they were held, once game
    // time runs: after whatever popup is open then has closed.
    void ReleaseHeldNotices();
    bool AnyWaiting() const { return !waiting_.empty(); }
    GameObject* FindPopup(const std::string& name) const;
    void PlayTouchSound();
    void SelectionVibration();

    // ---- the city's progress (title, bar, badge, marks) and changing city
    void UpdateStageInformation();
    void UpdateStageProgressData();
    // The pending-notice check's work, run by the play controller only while
    // no popup is open, nothing moves and a brick waits in hand.
    void CheckPendingNotices();
    std::string ReturnRemainBrickString(int i_value) const;
    void InitializeNewBuildingNotification();
    void UpdateNewBuildingNotification();
    void UpdateNewCityNotification();
    void NewCityUnlockStageStatusSave();
    // The two status repairs of the scene's start: the first before anything
    // else, the second at the end.
    void RepairCityStatusFirstPass();
    void RepairCityStatusSecondPass();
    void GoToStageWith();
    void SelectCityOnTheList(int i_stageNumber);
    // Opens a city for play: its status and achievement (nothing past the table).
    void UnlockCity(int i_stageNumber);
    void BindProgressButtons();

    int i_selectedStageNo = -1;   // the city to change to; -1 when none
    int i_announcedStageNo = -1;  // the city the new-city popup announces
    float f_targetValue = 0, f_progress = 0;  // f_currentProgress: with the popups' fields
    // Whether the daily bonus is due now (CDefine::AleadyPassedDailyBonusTime).
    bool DailyBonusDue();
    // The play screen's parts, found by name when first needed.
    Handle<Text> s_cityName;
    Handle<Slider> sliderBar;
    Handle<Image> sliderFill;
    Handle<Text> unlockedBrickText;
    Handle<Text> newBuildingNotiText;
    Handle<Image> newBuildingNotiBgImage;
    Handle<Image> cityNewMarkImage01, cityNewMarkImage02;

    static int GetLaunchCount(Context& ctx);
    static void AddLaunchCount(Context& ctx);
    void FirsttimeToPlayGame();

    // The popup of the maker's other game: whether this launch shows it (which
    // moves its counter on), and whether its download button was ever pressed.
    static bool GetWendlopDownloadPopupShow(Context& ctx);
    static bool GetWendlopDownloadTouchValue(Context& ctx);
    static void SetWendlopDownloadTouchValue(Context& ctx);

    // The four item buttons: e_ItemType as an int.
    void UseIngameItem(int i_ItemType);
    std::string item_use_undo = "item_undo";

    // The preview reveal: 180 s of seeing the coming brick, counted down once
    // a second of game time and stored at every step.
    int i_adRemainedTimeValue = 0;
    Handle<Text> adRemainedTimerText;  // the countdown
    Handle<Button> showNextBrickBtn;   // the reveal button; its parent's image shows the coming brick
    Handle<Text> nextText;             // the button's label
    void InitializeTimer();
    void ShowVideoAdsToSeeNextBrick();
    void UpdateTimer();
    void ShowVideoAdButtons();
    void HideVideoAdButtons();
    // "-M:S", the seconds without a leading zero: 180 "-3:0", 179 "-2:59", 125 "-2:5".
    static std::string ReturnRemainedTimeText(float f_timeValue);
    // The stored seconds of a running reveal; 0 when none runs or the value is damaged (logged).
    static int StoredRevealSeconds(Context& ctx);

private:
    void OpenNow(GameObject* popup);
    void ShoPopupWithDealy(const std::string& s_popupName, float f_delayTime, GameObject* childObj);
    std::set<std::string> waiting_;  // delayed openings not yet due
    bool firstPlayPending_ = false;
    bool holdingNotices_ = false;
    std::vector<std::string> heldNotices_;  // in the order they were asked for
};

}  // namespace cb
