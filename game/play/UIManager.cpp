/*
 * Moves the panels of the in-game scene: the guide panel that explains an item, the game-over
 * panel and the result with its counting score. A game's end runs one way: GameIsOvered swaps the
 * play panels for the game-over panel, GameResultMove brings in the result, and its completion
 * starts CountingNumber, which re-arms itself until the total stands and then reports to the
 * leaderboard. The flags gameOverShown, resultStarted_ and retried_ let each stage through once.
 * The guide panel works apart from this, with one shared slide sequence and a clock that sends
 * timed messages away.
 */
#include "game/play/UIManager.h"

#include <cstdint>
#include <limits>

#include "engine/Context.h"
#include "game/menu/MenuController.h"
#include "game/menu/ZeppelinManager.h"
#include "game/play/CPrefs.h"
#include "game/play/InGameManager.h"
#include "game/progression/StageDataManager.h"
#include "game/services/CAnalyticsManager.h"
#include "game/services/CLeaderBoardManager.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/CLanguageControl.h"
#include "game/shell/LanguageCode.h"
#include "game/shell/MusicController.h"
#include "game/shell/TextCodes.h"

namespace cb {

namespace {

// Writes x alone, so a height that another tween is changing is kept. The object must not be null,
// as both lambdas use it directly.
TweenSpec LocalMoveX(GameObject* o, float x, double d) {
    return tw::Float(o, [o] { return o->transform.localPosition.x; }, [o](float v) { o->transform.localPosition.x = v; },
                     x, d);
}

void SetLocalY(GameObject* o, float y) {
    if (o) o->transform.localPosition.y = y;
}

}  // namespace

void UIManager::Awake() {
    Context& c = ctx();
    // Each reference is looked up only when it is still empty, so one set beforehand wins.
    if (!m_Audio) m_Audio = AudioPlayer::Shared(c);
    if (!gameManager) gameManager = c.Get<BoardState>().manager;
    if (!menuController)
        if (GameObject* o = c.FindWithTag(CDefine::TAG_MENU_CONTROLLER))
            menuController = Handle<MenuController>(o->GetComponent<MenuController>());
    if (!scoreManager) scoreManager = Handle<ScoreManager>(ScoreManager::Find(c));
}

void UIManager::Start() {
    Context& c = ctx();
    // The guide panel's clock.
    InvokeRepeating("InvokeTimer", 0.3, 0.3, [this] { InvokeTimer(); });
    // The game-over and result panels wait away and switched off, so none
    // of their buttons can be reached before its moment.
    if (GameObject* r = resultUIGroup.get()) {
        // The parking height is also where the result's slide in GameResultMove begins.
        r->transform.localPosition = {0, f_distanceforY, 0};
        r->SetActive(false);
    }
    if (GameObject* go = GameOverUIGroup.get()) {
        SetLocalY(go, GameOverUIGroupOriginPos);
        go->SetActive(false);
    }
    // The rating prompt: never again once followed, and never where the
    // build has no page to send the player to.
    if (GameObject* rv = ReviewUIGroup.get()) {
        const bool followed = c.prefs().GetInt(CDefine::REVIEW_LEAVE_KEY, 0) != 0;
        if (followed || c.platform().reviewLink.empty()) {
            // Parked below and inactive, the prompt is also left out of the result's slide, which
            // joins it only when it is active.
            rv->transform.localPosition = {rv->transform.localPosition.x, -600, 0};
            ReviewUIGroupTargetPos = -600;
            rv->SetActive(false);
        } else {
            // The height set in the scene is remembered before the prompt is moved away;
            // GameResultMove slides it back to this value. Reading it after the move would leave
            // it at -600 for good.
            ReviewUIGroupTargetPos = rv->transform.localPosition.y;
            rv->transform.localPosition = {rv->transform.localPosition.x, -600, 0};
            if (!rv->activeSelf()) rv->SetActive(true);
        }
    }
    if (Button* rb = RankButton.get())
        if (auto* img = rb->gameObject()->GetComponent<Image>()) img->sprite = aosRankButtonImage;
}

// ---------------------------------------------------------------- game over

void UIManager::GameIsOvered() {
    Context& c = ctx();
    // A repeated call would build a second sequence on the same panels and play the end sound
    // again.
    if (gameOverShown) return;
    gameOverShown = true;
    // The ended game's score stays in memory for the result; the store holds
    // 0 at once, so a new game never starts from it, even if the app closes
    // before the result has counted it.
    ScoreManager::ResetCurrentScore(c);
    if (GameObject* z = c.FindWithTag(CDefine::TAG_ZEPPELIN))
        if (auto* zm = z->GetComponent<ZeppelinManager>()) zm->InitialZeppelinPos();
    // The guide panel has nothing more to say.
    b_returnAction = false;
    // A guide slide under way is stopped and the timed return switched off above, so nothing else
    // moves the guide panel or the map while they leave.
    sq_UIMoveSequence.Kill();
    const double d = CDefine::UI_MOVING_SPEED;
    TweenHandle seq = c.tweens.NewSequence(gameObject());
    bool first = true;
    // The first object that exists opens the sequence and the rest join it, so all panels move at
    // the same time. The flag drops only after a real tween is added, so a missing map group hands
    // the opening place to the next panel.
    auto add = [&](GameObject* o, float y) {
        if (!o) return;
        if (first) seq.Append(tw::LocalMoveY(o, y, d));
        else seq.Join(tw::LocalMoveY(o, y, d));
        first = false;
    };
    add(MapUIGroup.get(), f_distanceforY);
    add(SelectedItemGuideObj.get(), f_distanceforY);
    add(TopUIBackgroud.get(), f_distanceforY);
    add(MidUIGroup.get(), f_distanceforY);
    add(BottomUIGroup.get(), -f_distanceforX);
    // Start switched this panel off, so it has to be active before its slide begins.
    if (GameObject* go = GameOverUIGroup.get()) go->SetActive(true);
    add(GameOverUIGroup.get(), GameOverUIGroupTargetPos);
    // The music stops and the end sound and vibration play only once the panels have arrived.
    seq.OnComplete([this] {
        Context& cc = ctx();
        if (MusicController* m = MusicController::Find(cc)) m->StopPlayingMusic();
        if (m_Audio) m_Audio->PlayInstance(game_over_sound, 1);
        if (InGameManager* g = gameManager.get()) g->VibrateExecution(7);
        CAnalyticsManager::Log(cc, "MenuController", "GameIsOverComplete", 0);
    });
}

void UIManager::GameResultMove() {
    Context& c = ctx();
    // Once per game: a second press during the slide changes nothing.
    if (!gameOverShown || resultStarted_) return;
    resultStarted_ = true;
    ButtonClickSoundPlay();
    // The cell frames go.
    if (InGameManager* g = gameManager.get(); g && g->t_brickPosition)
        for (auto& ch : g->t_brickPosition->children())
            if (ch->tag == CDefine::TAG_BRICK_POSITION)
                if (auto* sr = ch->GetComponent<SpriteRenderer>()) sr->color = CDefine::colorAlphaZero;
    const double d = CDefine::UI_MOVING_SPEED;
    TweenHandle seq = c.tweens.NewSequence(gameObject());
    if (GameObject* r = resultUIGroup.get()) {
        // Switched on before the slide, as Start left it inactive.
        r->SetActive(true);
        seq.Append(tw::LocalMoveY(r, f_resultGroupY, d));
    }
    if (SpriteRenderer* bg = backgroundImage.get()) seq.Join(tw::SpriteColor(bg, CDefine::DarkGray, d));
    if (GameObject* go = GameOverUIGroup.get()) seq.Join(tw::LocalMoveY(go, GameOverUIGroupOriginPos, d));
    // An inactive prompt, already followed or without a link, stays where it is.
    if (GameObject* rv = ReviewUIGroup.get(); rv && rv->activeSelf()) seq.Join(tw::LocalMoveY(rv, ReviewUIGroupTargetPos, d));
    seq.OnComplete([this] {
        // The game-over panel is switched off only after it has slid back, so it does not vanish
        // in mid-move. The count starts after that, when the result panel is in place.
        if (GameObject* go = GameOverUIGroup.get()) go->SetActive(false);
        GameResultMovedComplete();
    });
    CAnalyticsManager::Log(c, "MenuController", "Show_GameResult", 0);
    if (GameObject* fw = fireworkObj.get()) {
        fw->SetActive(true);
        std::vector<ParticleSystem*> all;
        // Gathers the particle systems under the firework object too, so the whole effect starts
        // together.
        fw->GetComponentsInChildren<ParticleSystem>(all);
        for (ParticleSystem* ps : all) ps->Play();
    }
    Invoke("PlayFireworkSound", 1.5, [this] { PlayFireworkSound(); });
}

void UIManager::PlayFireworkSound() {
    if (m_Audio) m_Audio->PlayInstance(fireWork, 1);
    // Each play arms the next one, so after the first at 1.5 seconds the sound returns at 9.5,
    // 17.5 and so on.
    Invoke("PlayFireworkSound", 8, [this] { PlayFireworkSound(); });
}

// The step is never below 1, so the count always moves forward and ends, for a score of 0 too.
Score UIManager::CountStep(const Score& finalScore) {
    if (finalScore <= 0) return 1;
    // One step in 2^digits of the score, but never more than 2^7 steps, so a
    // score of any length counts up in a few seconds.
    size_t digits = finalScore.str().size();
    size_t exponent = digits < static_cast<size_t>(kMaxCountExponent) ? digits : static_cast<size_t>(kMaxCountExponent);
    // Whole division: 5000 has 4 digits, so the step is 5000 / 16 = 312. Sixteen steps reach 4992
    // and the next one passes the total, where CountingNumber writes the exact score. A score of 1
    // would give 0 here and is raised to 1.
    Score step = finalScore / (Score(1) << exponent);
    return step < 1 ? Score(1) : step;
}

std::string UIManager::FinalScoreText(const Score& finalScore) {
    // The plain form keeps a score of zero readable as "0"; the comma form would give an empty
    // text.
    return finalScore > 1000 ? ScoreManager::ReturnNumberWithComma(finalScore) : finalScore.str();
}

void UIManager::GameResultMovedComplete() {
    Context& c = ctx();
    // The score has to come from memory, because GameIsOvered has already set the stored one to 0.
    // Without a score keeper the result is 0.
    i_myFinalScore = scoreManager ? scoreManager->myCurrentScore : Score(0);
    if (i_myFinalScore < 0) i_myFinalScore = 0;
    i_calculateScore = 0;
    countStep_ = CountStep(i_myFinalScore);
    if (Text* t = resultScore.get()) {
        t->text = "0";
        LanguageCode::ApplyFont(c, t);
    }
    if (Text* t = resultBest.get()) {
        const StageData& d = StageDataManager::Data(c);
        // Read from the store, which AddScore updates the moment a record is beaten, so a best
        // score made in this very game shows here.
        Score best = ScoreManager::ParseScore(c, d.s_BestScoreKey, c.prefs().GetString(d.s_BestScoreKey, "0"));
        t->text = FinalScoreText(best);
        LanguageCode::ApplyFont(c, t);
    }
    // The game's score is taken: a later start begins from 0.
    ScoreManager::ResetCurrentScore(c);
    // A single delayed call, not a repeating one; CountingNumber arms the next call itself and
    // simply stops doing so at the end.
    Invoke("CountingNumber", CDefine::UI_NUMBER_COUNTING_SPEED, [this] { CountingNumber(); });
}

void UIManager::CountingNumber() {
    Context& c = ctx();
    i_calculateScore += countStep_;
    Text* t = resultScore.get();
    // Strictly below the total, so the running sum is never shown once it reaches or passes the
    // real score.
    if (i_calculateScore < i_myFinalScore) {
        if (t) {
            t->text = ScoreManager::ReturnNumberWithComma(i_calculateScore);
            LanguageCode::ApplyFont(c, t);
        }
        Invoke("CountingNumber", CDefine::UI_NUMBER_COUNTING_SPEED, [this] { CountingNumber(); });
        return;
    }
    if (t) {
        // Writes the true total, not the running sum, which may have overshot it by part of a
        // step.
        t->text = FinalScoreText(i_myFinalScore);
        LanguageCode::ApplyFont(c, t);
    }
    // Marked done before the report is sent, and reached once per count because no further call is
    // armed on this path.
    countDone_ = true;
    SaveLastScoreToLeaderBoard();
}

void UIManager::SaveLastScoreToLeaderBoard() {
    Context& c = ctx();
    const StageData& d = StageDataManager::Data(c);
    // What is sent is the value BestScoreOf gives for the current city, not the total that was
    // just counted up.
    CLeaderBoardManager::ReportScore(c, CLeaderBoardManager::BestScoreOf(c, d.i_currentStageDataNumber),
                                     CLeaderBoardManager::GetLeaderBoardID(c, d.i_currentStageDataNumber));
}

void UIManager::MoveToLeaveAReview() {
    Context& c = ctx();
    const std::string& link = c.platform().reviewLink;
    // Without a page nothing is opened, and the key is not set either, so the prompt is not marked
    // as followed.
    if (link.empty()) return;
    c.OpenLink(link);
    // This key is what Start checks, so the prompt stays away in later scenes as well.
    c.prefs().SetInt(CDefine::REVIEW_LEAVE_KEY, 1);
    // Followed once is enough.
    CloseReviewObj();
}

void UIManager::CloseReviewObj() {
    if (GameObject* rv = ReviewUIGroup.get()) rv->SetActive(false);
}

void UIManager::RetryFromResult() {
    Context& c = ctx();
    // A second press before the scene changes would store the same state and ask for the scene
    // again.
    if (retried_) return;
    retried_ = true;
    ButtonClickSoundPlay();
    // The ended status, the last position and the zero score are all stored before the scene is
    // loaded, so the new scene finds them in place when it starts.
    CPrefs::SaveGameStatus(c, e_GameStatus::isEnded);
    CPrefs::SaveLastActionedPos(c, -1);
    ScoreManager::ResetCurrentScore(c);
    c.LoadScene(CDefine::InGameSceneName);
}

void UIManager::TurnOffAllButtons() {
    for (auto& h : allButtons)
        if (Button* b = h.get()) {
            b->interactable = false;
            // Dims the first text found under the button, so its label looks as inactive as the
            // button is. Buttons without a text are only switched off.
            if (Text* t = b->gameObject()->GetComponentInChildren<Text>()) t->color = {0.5f, 0.5f, 0.5f, 1};
        }
}

void UIManager::TurnOnAllButtons() {
    for (auto& h : allButtons)
        if (Button* b = h.get()) {
            b->interactable = true;
            // The colour from before the switch-off is not remembered: each label gets this fixed
            // one, whatever it had at first.
            if (Text* t = b->gameObject()->GetComponentInChildren<Text>()) t->color = CDefine::colorAlphaOne;
        }
}

void UIManager::ButtonClickSoundPlay() {
    // Sound and vibration are independent; a missing audio player or game manager drops only its
    // own part.
    if (m_Audio) m_Audio->PlayInstance(item_touch_sound, 1);
    if (InGameManager* g = gameManager.get()) g->VibrateExecution(7);
}

// ---------------------------------------------------------------- guide panel

void UIManager::SetGuideLook(bool white, int sprite, int title, int description) {
    Context& c = ctx();
    // Black ink goes on the white panel and white ink on the dark one, so icon, title and
    // description stay readable in both looks.
    const Color ink = white ? Color{0, 0, 0, 1} : Color{1, 1, 1, 1};
    if (Image* p = panelImage.get()) p->color = white ? Color{1, 1, 1, 1} : Color{0.08f, 0.08f, 0.1f, 1};
    if (Image* icon = iconImage.get()) {
        // A negative sprite keeps the icon that is showing. Any other must be a valid index into
        // itemSpriteArray, as no range check is made; the callers here pass 0 for undo, 1 for
        // upgrade and 2 for remove.
        if (sprite >= 0) icon->sprite = itemSpriteArray[static_cast<size_t>(sprite)];
        icon->color = ink;
    }
    if (Text* t = itemTitleText.get()) {
        // A title or description of 0 keeps the present text, while its colour and font are still
        // renewed.
        if (title) t->text = CLanguageControl::GetText(c, title);
        t->color = ink;
        LanguageCode::ApplyFont(c, t);
    }
    if (Text* t = itemDescriptionText.get()) {
        if (description) t->text = CLanguageControl::GetText(c, description);
        t->color = ink;
        LanguageCode::ApplyFont(c, t);
    }
}

void UIManager::SlideGuideIn() {
    // Both directions share this one sequence. Killing the old one first keeps a slide out from
    // pulling against a slide in.
    sq_UIMoveSequence.Kill();
    GameObject* panel = SelectedItemGuideObj.get();
    if (!panel) return;
    sq_UIMoveSequence = ctx().tweens.NewSequence(gameObject());
    sq_UIMoveSequence.Append(LocalMoveX(panel, 0, CDefine::UI_MOVING_SPEED));
    // The map leaves to one side by the same distance while the panel comes to x 0;
    // ReturnOriginPosition undoes both moves.
    if (GameObject* map = MapUIGroup.get()) sq_UIMoveSequence.Join(LocalMoveX(map, -f_distanceforX, CDefine::UI_MOVING_SPEED));
}

namespace {
void ShowCancel(Button* cancel, bool show) {
    if (cancel) cancel->gameObject()->SetActive(show);
}
}  // namespace

void UIManager::UseUpgradeItem() {
    ShowSelectGuide(1, TextCode::UPGRADE_MODE_TITLE, TextCode::UPGRADE_SELECT_DESC, &InGameManager::UpgradeBrickItem);
}

void UIManager::UseRemoveItem() {
    ShowSelectGuide(2, TextCode::REMOVE_MODE_TITLE, TextCode::REMOVE_SELECT_DESC, &InGameManager::RemoveBrickItem);
}

// The white panel while the player picks a brick for an item: the item's
// mode as its title (one text of its own, as Japanese writes it without a
// space), and a cancel button (hidden in the guided first game)
// that runs the item's own action again to leave the mode.
void UIManager::ShowSelectGuide(int sprite, int modeTitle, int description, void (InGameManager::*cancelAction)()) {
    Button* cancel = cancelButton.get();
    ShowCancel(cancel, !(menuController && menuController->isThisFirstPlay));
    // A timed message may still be counting down. Left on, its clock would slide the panel away
    // while the player is picking a brick.
    b_returnAction = false;
    if (cancel) {
        // One cancel button serves both modes. Without this, switching from remove to upgrade
        // would leave both actions on it, and a press would run the two.
        cancel->RemoveAllListeners();
        // The game manager is fetched through its handle when the button is pressed, not now, so
        // one that is gone by then is skipped.
        cancel->AddListener([this, cancelAction] {
            if (InGameManager* g = gameManager.get()) (g->*cancelAction)();
        });
    }
    SetGuideLook(true, sprite, modeTitle, description);
    // A panel standing at x 0 only changes its look. One that is parked or still on its way out is
    // brought in from where it is.
    if (GameObject* p = SelectedItemGuideObj.get(); p && p->transform.localPosition.x != 0) SlideGuideIn();
}

void UIManager::UseUndoItem() {
    f_actionStartTime = f_UITimer;
    // The end is set on the guide's own clock, which InvokeTimer advances, so a new message
    // replaces the earlier deadline.
    f_actionEndTime = f_UITimer + CDefine::UI_STAY_TIME;
    b_returnAction = true;
    // The undo has already happened, so there is no mode left to cancel.
    ShowCancel(cancelButton.get(), false);
    SetGuideLook(false, 0, TextCode::UNDO_DONE_TITLE, TextCode::UNDO_DONE_DESC);
    SlideGuideIn();
}

void UIManager::UpdateContents(e_ItemType type) {
    // Turns the panel that is already in into a timed notice in the dark look. It starts no slide
    // of its own; the clock later sends the panel out.
    f_actionStartTime = f_UITimer;
    f_actionEndTime = f_UITimer + CDefine::UI_STAY_TIME;
    b_returnAction = true;
    ShowCancel(cancelButton.get(), false);
    // The sprite of -1 leaves the icon that ShowSelectGuide put up, so the notice keeps the
    // picture of the item just used.
    if (type == e_ItemType::removeBrick) SetGuideLook(false, -1, TextCode::REMOVE_DONE_TITLE, TextCode::REMOVE_DONE_DESC);
    else if (type == e_ItemType::upgradeBrick) SetGuideLook(false, -1, TextCode::UPGRADE_DONE_TITLE, TextCode::UPGRADE_DONE_DESC);
    else SetGuideLook(false, -1, 0, 0);
}

void UIManager::ReturnOriginPosition() {
    // Has to be cleared here, or the clock would restart this slide on each tick and the panel
    // would keep beginning its way out afresh.
    b_returnAction = false;
    f_actionStartTime = f_actionEndTime = 0;
    sq_UIMoveSequence.Kill();
    GameObject* panel = SelectedItemGuideObj.get();
    if (!panel) return;
    sq_UIMoveSequence = ctx().tweens.NewSequence(gameObject());
    // Starts from wherever the panel is now, so a slide in that was cut short turns back without a
    // jump.
    sq_UIMoveSequence.Append(LocalMoveX(panel, f_distanceforX, CDefine::UI_MOVING_SPEED));
    if (GameObject* map = MapUIGroup.get()) sq_UIMoveSequence.Join(LocalMoveX(map, 0, CDefine::UI_MOVING_SPEED));
}

void UIManager::InvokeTimer() {
    f_UITimer += 0.3f;
    // The check runs only on ticks, so a message can outstay its time by up to one tick. With a
    // stay of 1.0 begun at 3.0, the ticks at 3.3, 3.6 and 3.9 pass and the one at 4.2 closes it.
    if (b_returnAction && f_UITimer >= f_actionEndTime) ReturnOriginPosition();
}

}  // namespace cb
