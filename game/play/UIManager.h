#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Components.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "game/play/CDefine.h"
#include "game/play/ScoreManager.h"

namespace cb {

class InGameManager;
class MenuController;
class AudioPlayer;

// The in-game interface: the groups that make way at the end of a game, the
// game-over panel, the result panel with its count-up, fireworks and rating
// prompt, the item guide panel, and the locking of every button.
class UIManager : public Behaviour {
public:
    // Scene references.
    Handle<InGameManager> gameManager;
    Handle<ScoreManager> scoreManager;
    Handle<MenuController> menuController;
    Handle<GameObject> TopUIBackgroud, MidUIGroup, MapUIGroup, BottomUIGroup;
    Handle<GameObject> GameOverUIGroup;
    float GameOverUIGroupOriginPos = 400;
    float GameOverUIGroupTargetPos = -60;
    Handle<GameObject> resultUIGroup;
    Handle<Text> resultScore;
    Handle<Text> resultBest;  // the city's best score under the final score
    float f_resultGroupY = -70;
    float f_distanceforX = 800;
    float f_distanceforY = 300;
    Handle<GameObject> ReviewUIGroup;
    float ReviewUIGroupTargetPos = 0;  // its local y as the scene sets it, taken at start
    Handle<SpriteRenderer> backgroundImage;
    Handle<GameObject> fireworkObj;
    Handle<Button> RankButton;
    std::string aosRankButtonImage = "icon_leaderboard";
    std::vector<Handle<Button>> allButtons;
    std::string fireWork = "fireworks";
    std::string game_over_sound = "gameover";
    std::string item_touch_sound = "item_touch";
    AudioPlayer* m_Audio = nullptr;

    // The item guide panel.
    Handle<GameObject> SelectedItemGuideObj;
    Handle<Image> panelImage, iconImage;
    Handle<Text> itemTitleText, itemDescriptionText;
    Handle<Button> cancelButton;
    std::array<std::string, 3> itemSpriteArray{"icon_undo", "icon_upgrade", "icon_remove"};
    float f_UITimer = 0, f_actionStartTime = 0, f_actionEndTime = 0;
    bool b_returnAction = false;
    TweenHandle sq_UIMoveSequence;

    // The result.
    Score i_myFinalScore = 0, i_calculateScore = 0;

    void Awake() override;
    void Start() override;

    // Game over and result.
    void GameIsOvered();
    void GameResultMove();
    void GameResultMovedComplete();
    void CountingNumber();
    void PlayFireworkSound();
    void SaveLastScoreToLeaderBoard();
    void MoveToLeaveAReview();
    void CloseReviewObj();
    // A new game in the same city, from the result panel.
    void RetryFromResult();
    void TurnOffAllButtons();
    void TurnOnAllButtons();
    void ButtonClickSoundPlay();

    // The guide panel.
    void UseUpgradeItem();
    void UseRemoveItem();
    void UseUndoItem();
    void UpdateContents(e_ItemType type);
    void ReturnOriginPosition();
    void InvokeTimer();

    // The count-up: how much each step adds for a final score, and how the
    // final score is shown (plain digits up to 1000, grouped above).
    static Score CountStep(const Score& finalScore);
    static std::string FinalScoreText(const Score& finalScore);
    // The most steps a count-up takes, however long the score.
    static constexpr int kMaxCountExponent = 7;

    bool gameOverShown = false;  // the game-over move has begun
    bool resultShown() const { return resultStarted_; }
    bool countUpDone() const { return countDone_; }

private:
    void SlideGuideIn();
    void ShowSelectGuide(int sprite, int modeTitle, int description, void (InGameManager::*cancelAction)());
    void SetGuideLook(bool white, int sprite, int title, int description);
    bool resultStarted_ = false;
    bool countDone_ = false;
    bool retried_ = false;
    Score countStep_ = 1;
};

}  // namespace cb
