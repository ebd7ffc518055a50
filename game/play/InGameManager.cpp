/*
 * Runs one scene of the brick game on a board of 30 cells, 5 columns by 6 rows, with row 0 as the
 * launch row. Awake resumes or starts a game; then Update drives TouchRoutine, which aims the
 * brick in hand. MoveBrickToBottom animates the fall, and LandBrick writes the board and starts
 * merging through BrickManager. When the board is free again, TouchRoutine loads the next brick
 * from the stored queue. Cell values, brick handles and the moving list sit in the shared
 * BoardState. The histories of boards and queues must move in step, since an undo takes one entry
 * from each.
 */
#include "game/play/InGameManager.h"

#include <limits>

#include <cmath>
#include <cstdlib>

#include "engine/Context.h"
#include "game/menu/MenuController.h"
#include "game/menu/PopupManager.h"
#include "game/menu/ZeppelinManager.h"
#include "game/merge/BrickManager.h"
#include "game/merge/CObjectPoolingManager.h"
#include "game/play/CPrefs.h"
#include "game/play/ScoreManager.h"
#include "game/play/TouchPadManager.h"
#include "game/play/UIManager.h"
#include "game/progression/StageDataManager.h"
#include "game/services/CAnalyticsManager.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/MusicController.h"
#include "game/shell/Scenes.h"
#include "game/tutorial/TutorialManager.h"

namespace cb {

// Gives null for an index off the board, an empty cell or an object without a BrickManager, so
// callers can probe a cell without checking the range first.
BrickManager* BoardState::BrickAt(int i) const {
    if (i < 0 || i >= static_cast<int>(g_BrickMatrixList.size())) return nullptr;
    GameObject* o = g_BrickMatrixList[static_cast<size_t>(i)].get();
    return o ? o->GetComponent<BrickManager>() : nullptr;
}

// ---------------------------------------------------------------- start-up

void InGameManager::Awake() {
    // The order in this method matters. Stage data is loaded before the menu shows it.
    // LoadSavedBrickListData comes after the pool, the sized lists, the launch positions and the
    // drawn slots, because it takes bricks from the pool, writes cells by index and uses both the
    // positions and the slots.
    Context& c = ctx();
    Board().manager = Handle<InGameManager>(this);
    // Find what the scene did not set.
    if (!menuController)
        if (GameObject* o = c.FindWithTag(CDefine::TAG_MENU_CONTROLLER))
            menuController = Handle<MenuController>(o->GetComponent<MenuController>());
    if (!uIManager)
        if (GameObject* o = c.FindWithTag(CDefine::TAG_UI_MANAGER))
            uIManager = Handle<UIManager>(o->GetComponent<UIManager>());
    if (!scoreManager) scoreManager = Handle<ScoreManager>(gameObject()->GetComponent<ScoreManager>());
    if (!tutorialManager && tutorialObj)
        tutorialManager = Handle<TutorialManager>(tutorialObj->GetComponent<TutorialManager>());
    if (tutorialFinger)
        if (auto* sr = tutorialFinger->GetComponent<SpriteRenderer>()) sr->color = CDefine::ReturnAlphaColor(0);
    if (!m_Audio) m_Audio = AudioPlayer::Shared(c);
    // Only the first touch counts: the engine's pointer is the first touch already.
    isTouched = false;
    if (scoreManager) scoreManager->InitializeText();
    Board().isGameOvered = false;
    StageDataManager::LoadStageData(c);
    Board().b_thereIsNewBuilding = false;
    if (menuController) {
        menuController->UpdateStageInformation();
        menuController->UpdateStageProgressData();
    }
    StageDataManager::AllocMenuController(c);
    InitializeResolutionAndScale();
    // The pool.
    if (BrickObjPoolPrefab) c.Instantiate(BrickObjPoolPrefab, nullptr);
    // The board lists.
    BoardState& b = Board();
    // BoardState comes from the context and is not owned by this object, so entries left there are
    // dropped before the lists are sized again. A leftover moving entry would make
    // BrickMovinStatus report motion on a still board.
    b.i_BrickMatrixList.clear();
    b.b_BrickMovingList.clear();
    b.g_BrickMatrixList.clear();
    b.i_pendingRemovals = 0;
    i_BrickMatrixListList.clear();
    InitIntBrickMatrixValue();
    InitGameObjectBrickMatrixValue();
    InitializeItemButtons();
    SetItemValueOnButtons();
    InitBrickPreviewNumber();
    InitBrickStartPosition();
    LoadSavedBrickListData();
    LoadZeppelinAtPosition();
}

void InGameManager::InitIntBrickMatrixValue() {
    Board().i_BrickMatrixList.assign(CDefine::i_sizeOfDefaultList, 0);
}

void InGameManager::InitGameObjectBrickMatrixValue() {
    Board().g_BrickMatrixList.assign(CDefine::i_sizeOfDefaultList, Handle<GameObject>());
}

void InGameManager::InitializeResolutionAndScale() {
    float ratio = CObjectPoolingManager::ReturnScreenRatio(ctx());
    // The scale is set outright and not multiplied, so a second run gives the same size: 0.92 on a
    // screen ratio above 1.9, otherwise 1.
    for (GameObject* o : OBJArrayForResize) {
        bool rect = o->GetComponent<RectTransform>() != nullptr;
        if (ratio > 1.9f) o->transform.localScale = {CDefine::f_scaleRatio, CDefine::f_scaleRatio, rect ? 1.0f : 0.0f};
        else o->transform.localScale = {1, 1, rect ? 1.0f : 0.0f};
    }
}

void InGameManager::InitBrickStartPosition() {
    v2_brickPositionTrf.clear();
    for (int c = 0; c < 5; ++c) v2_brickPositionTrf.push_back(CellPosition(c).xy());
}

// A cell's index is also its child index under t_brickPosition, so reordering those children would
// move the cells. Children 0 to 4 are the launch row. A missing child gives the origin.
Vec3 InGameManager::CellPosition(int i) const {
    if (!t_brickPosition) return {};
    GameObject* a = t_brickPosition->child(static_cast<size_t>(i));
    return a ? a->position() : Vec3{};
}

void InGameManager::LoadZeppelinAtPosition() {
    // Without its template the scene has no airship.
    if (!zeppelinPrefab) return;
    GameObject* z = ctx().Instantiate(zeppelinPrefab, nullptr);
    if (!z) return;
    z->SetPosition({CDefine::v2_zeppelinStartPos.x, CDefine::v2_zeppelinStartPos.y, 0});
    const std::string clone = CDefine::CLONE;
    if (auto at = z->name.find(clone); at != std::string::npos) z->name.erase(at, clone.size());
}

void InGameManager::Start() {
    // The pending-notice check, at once and every 0.17 s of game time.
    InvokeRepeating("PopupProcess", 0, 0.17, [this] { PopupProcess(); });
    if (MusicController* m = MusicController::Find(ctx()))
        m->UpdatePlayMusic(StageDataManager::Data(ctx()).i_currentStageDataNumber);
    // A chain cut short by closing the game goes on.
    CheckLastAction();
}

// ---------------------------------------------------------------- moving bricks

void InGameManager::AddMovingBrick() {
    // Pairs with RemoveMovingBrick: one entry goes in for a motion and comes out when it is
    // retired. Only the length of the list is read here, not the stored true.
    Board().b_BrickMovingList.push_back(true);
    b_isMovable = false;
}

// Retires one moving entry after 0.1 s and reopens the board if the list is then empty. With one
// entry, two calls in a row give retire true with pending 1, then 1 > 1 is false, so the second
// pops nothing. A call that retires nothing still looks at the list after the delay and can set
// b_isMovable.
void InGameManager::RemoveMovingBrick() {
    BoardState& b = Board();
    // Only an entry that is there now, and not already promised to an earlier
    // retirement, is retired. Otherwise a whole-board rescan (one retirement
    // per brick) would, 0.1 s later, eat the entries of a drop or a merge
    // that started in the meantime.
    bool retire = static_cast<int>(b.b_BrickMovingList.size()) > b.i_pendingRemovals;
    if (retire) ++b.i_pendingRemovals;
    BrickMovingCoroutine = StartRoutine(Routine()
                                            .Wait(CDefine::BRICK_MOVE_DELAY)
                                            .Then([this, retire] {
                                                BoardState& bs = Board();
                                                if (retire) {
                                                    --bs.i_pendingRemovals;
                                                    if (!bs.b_BrickMovingList.empty()) bs.b_BrickMovingList.pop_back();
                                                }
                                                if (bs.b_BrickMovingList.empty()) b_isMovable = true;
                                            }),
                                        "RemoveMovingBrickAfterDelay");
}

bool InGameManager::BrickMovinStatus() const { return !ctx().Get<BoardState>().b_BrickMovingList.empty(); }

// Counts only bricks marked WillMoveDown, so zero does not prove a still board. IsSettled makes
// the stricter test that each brick is in CanMove.
int InGameManager::ReturnMovableBrickNumber() const {
    const BoardState& b = ctx().Get<BoardState>();
    int n = 0;
    for (size_t i = 0; i < b.g_BrickMatrixList.size(); ++i)
        if (BrickManager* bm = b.BrickAt(static_cast<int>(i)))
            if (bm->e_myMovingStatus == e_BrickMoveStatus::WillMoveDown) ++n;
    return n;
}

// Settled means that the hand is loaded, play is open, no moving entry or retirement is
// outstanding and each brick on the board is in CanMove. An ended game counts as settled whatever
// its bricks are doing, which is why PopupProcess tests isGameOvered separately.
bool InGameManager::IsSettled() const {
    const BoardState& b = ctx().Get<BoardState>();
    if (b.isGameOvered) return true;
    if (!b_loadedNewBrick || !b_isMovable || !b.b_BrickMovingList.empty() || b.i_pendingRemovals > 0) return false;
    for (size_t i = 0; i < b.g_BrickMatrixList.size(); ++i)
        if (BrickManager* bm = b.BrickAt(static_cast<int>(i)))
            if (bm->e_myMovingStatus != e_BrickMoveStatus::CanMove) return false;
    return true;
}

// ---------------------------------------------------------------- frame

void InGameManager::Update() {
    Context& c = ctx();
    if (!started_) {
        started_ = true;
        c.Get<SceneFlags>().inGameStarted = true;
    }
    // The daily bonus.
    if (menuController && menuController->DailyBonusDue()) menuController->ShowPopup(CDefine::DAILY_BONUS_POPUP);
    // Pause while any popup is open.
    bool anyPopup = menuController && !menuController->popupObjList.empty();
    // A time scale of 0 halts the game-time waits, but Update itself has to go on: it is what sees
    // the popup list become empty and sets the scale back to 1.
    if (!anyPopup) {
        if (c.timeScale() != 1) c.SetTimeScale(1);
        if (GameObject* bg = popupBlackBG.get(); bg && bg->activeSelf()) bg->SetActive(false);
    } else {
        if (GameObject* bg = popupBlackBG.get(); bg && !bg->activeSelf()) bg->SetActive(true);
        // A popup under another stays dimmed until the one over it closes.
        PopupManager::StackBackdrop(popupBlackBG.get(), menuController->popupObjList);
        c.SetTimeScale(0);
    }
    TouchRoutine();
    // The preview hint, while the board fills; the preview button leaves the
    // screen when the game ends, and its sparkle with it.
    if (ParticleSystem* ps = previewParticle.get()) {
        bool row2 = false;
        // Cells 10 to 14 are row 2. A column whose top brick rests there has just its row 1 cell
        // left to fill, so the hint starts shortly before the board is full.
        for (int i = 10; i <= 14; ++i) row2 = row2 || Board().i_BrickMatrixList[static_cast<size_t>(i)] != 0;
        Button* pb = previewButton.get();
        if (pb && pb->interactable && row2 && !Board().isGameOvered) {
            if (!ps->isPlaying()) ps->Play();
        } else if (ps->isPlaying()) {
            ps->Stop();
        }
    }
    if (!(menuController && menuController->isThisFirstPlay)) BackKey();
}

void InGameManager::TouchRoutine() {
    Context& c = ctx();
    BoardState& b = Board();
    const InputState& in = c.input;
    if (b.isGameOvered) return;
    // Only a pointer that went down, is held or went up can touch anything;
    // an idle pointer needs no ray cast.
    const bool active = in.down || in.held || in.up;
    GameObject* hit = active ? c.RaycastPoint(c.ScreenToWorld(in.position)) : nullptr;
    bool overUI = active && IsPointerOverUIObject();
    // The airship, only while it crosses: its gift is not to be had while it waits.
    if (in.down && hit && hit->tag == CDefine::TAG_ZEPPELIN && !overUI && menuController)
        if (auto* zm = hit->GetComponent<ZeppelinManager>(); zm && zm->crossing)
            menuController->ShowPopup(hit->tag + CDefine::POPUP_SUFFIX);
    // Below this point the pointer works the board, which stays closed while bricks move. The
    // airship above can be tapped even then.
    if (!b_isMovable) return;
    // The hand is empty: load the next brick once nothing moves.
    if (!b_loadedNewBrick) {
        // The next brick waits until no brick is marked to fall. The pads that MoveBrickToBottom
        // switched off come back here, and the board is scanned for merges before the new brick is
        // loaded.
        if (ReturnMovableBrickNumber() != 0) return;
        TurnOnOffBrickTouchPannel(true);
        if (tutorialManager) tutorialManager->UpdateTouchProcess();
        CheckLastAction();
        LoadANewBrick(e_GameStatus::isPlaying, e_BrickStatus::Update);
        return;
    }
    if (BrickMovinStatus() || !newBrick) return;
    if (in.down && hit && !overUI) {
        if (hit->tag == CDefine::TAG_TOUCH_PAD) TouchDown(hit);
    } else if (in.held && hit && !overUI) {
        if (hit->tag == CDefine::TAG_TOUCH_PAD) TouchMove(hit);
    } else if (in.up && hit && !overUI) {
        // A release may begin a new chain, so the combo count is reset before the drop can cause
        // its first merge.
        ScoreManager::InitializeComboCountValue(c);
        if (hit->tag == CDefine::TAG_TOUCH_PAD) {
            TouchRelease(hit);
        } else if (hit->tag == CDefine::TAG_BRICK_OBJ && (b_touchedRemoveItemToUse || b_touchedUpgradeItemToUse)) {
            ApplyItemToBrick(hit);
        }
    } else {
        // Reached with an idle pointer, one over the interface or one that hits nothing. The pads'
        // children are reset on each such frame, but the pad colours only once, while isTouched is
        // still set.
        for (GameObject* pad : BrickTouchPannel)
            if (auto* tp = pad->GetComponent<TouchPadManager>()) tp->InitChildren();
        if (isTouched) {
            for (GameObject* pad : BrickTouchPannel) SetPadLook(pad, 0, 0.4f);
            isTouched = false;
        }
    }
}

// The pad and its parent are separate sprites. Alphas of 0.6 and 1 mark the column being aimed at;
// 0 and 0.4 are the look at rest.
void InGameManager::SetPadLook(GameObject* pad, float padAlpha, float parentAlpha) {
    if (!pad) return;
    if (auto* sr = pad->GetComponent<SpriteRenderer>()) sr->color = CDefine::ReturnAlphaColor(padAlpha);
    if (pad->parent())
        if (auto* sr = pad->parent()->GetComponent<SpriteRenderer>()) sr->color = CDefine::ReturnAlphaColor(parentAlpha);
}

// Remembers the pad in touchTransform, which TouchRelease later compares with the pad under the
// pointer. The brick in hand follows in x only, so it keeps its launch height.
void InGameManager::TouchDown(GameObject* pad) {
    VibrateExecution(7);
    isTouched = true;
    touchTransform = Handle<GameObject>(pad);
    SetPadLook(pad, 0.6f, 1);
    if (GameObject* nb = newBrick.get()) nb->SetPosition({pad->position().x, nb->position().y, 0});
}

void InGameManager::TouchMove(GameObject* pad) {
    isTouched = true;
    GameObject* prev = touchTransform.get();
    // TouchMove runs on each frame the pointer is held over a pad. The buzz and the touch-up
    // belong to a change of pad only, or a finger at rest would buzz without end.
    if (prev && prev != pad) {
        VibrateExecution(7);
        if (auto* tp = prev->GetComponent<TouchPadManager>()) tp->TouchPadTouchUp();
    }
    // The old pad is dimmed before the new one is lit. While the finger stays on one pad, both are
    // the same object, and the other order would leave it dark.
    if (prev) SetPadLook(prev, 0, 0.4f);
    touchTransform = Handle<GameObject>(pad);
    SetPadLook(pad, 0.6f, 1);
    if (GameObject* nb = newBrick.get()) nb->SetPosition({pad->position().x, nb->position().y, 0});
    if (auto* tp = pad->GetComponent<TouchPadManager>()) tp->TouchPadTouching();
}

void InGameManager::TouchRelease(GameObject* pad) {
    // A release drops the brick only on the pad that TouchDown or TouchMove remembered last.
    if (pad != touchTransform.get()) return;
    // A full column takes nothing, so it leaves nothing to undo:
    // the snapshot is pushed only once the drop is accepted.
    int column = std::atoi(pad->name.c_str());
    // The pad's name is its column number, so a pad named "3" asks for column 3. An answer of 0 to
    // 4 means the column is full, because the search then ended in the launch row.
    int cell = ReturnEndOfRowAt(column);
    if (cell < 5 || cell >= 30) return;
    SaveLastBricksMatrix();
    touchTransform.reset();
    SetPadLook(pad, 0, 0.4f);
    if (auto* tp = pad->GetComponent<TouchPadManager>()) tp->TouchPadTouchUp();
    MoveBrickToBottom(cell);
}

int InGameManager::ReturnEndOfRowAt(int c) const {
    const BoardState& b = ctx().Get<BoardState>();
    if (c < 0 || c > 4) return c;
    // Searches upwards from the bottom row for the first empty cell. In column 2 with cells 27 and
    // 22 filled it passes both and returns 2 + 3 * 5 = 17. With rows 1 to 5 filled it returns 2,
    // the launch cell, which TouchRelease refuses. A column outside 0 to 4 comes back unchanged.
    for (int row = 5; row >= 0; --row) {
        int cell = c + row * 5;
        if (b.i_BrickMatrixList[static_cast<size_t>(cell)] == 0) return cell;
    }
    return c;
}

void InGameManager::MoveBrickToBottom(int i) {
    Context& c = ctx();
    // The pads go off for the fall and come back when TouchRoutine is about to load the next
    // brick, so a second drop cannot start in between.
    TurnOnOffBrickTouchPannel(false);
    if (Board().i_BrickMatrixList[static_cast<size_t>(i)] != 0) return;
    GameObject* brick = newBrick.get();
    if (!brick) return;
    if (auto* tr = brick->GetComponent<TrailRenderer>()) {
        tr->enabled = true;
        tr->emitting = true;
        tr->Clear();
    }
    // Closes the board before the tween starts, so TouchRoutine stops at its b_isMovable test and
    // the falling brick no longer follows the finger.
    AddMovingBrick();
    if (m_Audio) m_Audio->PlayInstance(movedown_brick_move_sound_clip, 0.5f);
    float anchorY = CellPosition(i).y;
    float y = brick->position().y;
    float ys = brick->transform.localScale.y;
    // The fall takes 0.075 s per unit of height, so 4 units take 0.3 s. The brick then squashes to
    // 90 percent while dipping 0.05, springs back to the height saved in ys and waits 0.012 s. The
    // board learns of the brick only in LandBrick, when the sequence is complete; until then its
    // cell still holds 0.
    c.tweens.NewSequence(gameObject())
        .Append(tw::MoveY(brick, anchorY, std::fabs(anchorY - y) * CDefine::f_brickFirstMoveSpeed).SetEase(ease::OutCubic))
        .Append(tw::ScaleY(brick, ys * 0.9f, 0.04))
        .Join(tw::MoveY(brick, anchorY - 0.05f, 0.04))
        .Append(tw::ScaleY(brick, ys, 0.02))
        .Join(tw::MoveY(brick, anchorY, 0.02))
        .AppendInterval(CDefine::f_moveInterval)
        .OnComplete([this, i] { LandBrick(i); });
}

void InGameManager::LandBrick(int i) {
    Context& c = ctx();
    BoardState& b = Board();
    GameObject* brick = newBrick.get();
    BrickManager* bm = newBrickManager.get();
    if (!brick || !bm) return;
    // Cell 17 gives column 17 % 5 = 2. The next brick appears over this column, and the stored
    // copy does the same for a reopened game.
    i_lastBrickDropPosValue = i % 5;
    c.prefs().SetInt(CDefine::LAST_TOUCHPOS_KEY, i_lastBrickDropPosValue);
    // The board takes its number from the text the brick shows, so that text has to be a plain
    // number by the time the brick lands.
    b.i_BrickMatrixList[static_cast<size_t>(i)] = std::atoi(bm->brickText->text.c_str());
    b.g_BrickMatrixList[static_cast<size_t>(i)] = Handle<GameObject>(brick);
    bm->i_brickManagerIndex = i;
    // The brick has left the hand: from now on the saved board names it and
    // the saved queue does not, so a game closed at any moment of the chain
    // that follows holds every brick exactly once.
    CPrefs::SaveIndexValue(c, i, std::to_string(b.i_BrickMatrixList[static_cast<size_t>(i)]));
    CPrefs::SavePreviewBrickValue(c, 0, "0");
    newBrick.reset();
    newBrickManager.reset();
    if (i > 4) {
        int merged = bm->SetupBrickMatrixMerge(i);
        // The game ends only if the landing merged nothing and row 1 is full, since a merge can
        // still free a cell there.
        if (merged == 0 && CheckGameOverInTheList() && !b.isGameOvered) GameOvered();
    }
    // Tells TouchRoutine that the hand is empty, so it loads the next brick once the board is
    // free.
    b_loadedNewBrick = false;
}

bool InGameManager::CheckGameOverInTheList() const {
    const BoardState& b = ctx().Get<BoardState>();
    // Cells 5 to 9 form row 1, the highest row in which a brick can rest. One empty cell among
    // them is enough to go on, because its column can still take a drop.
    for (int i = 5; i <= 9; ++i)
        if (b.i_BrickMatrixList[static_cast<size_t>(i)] == 0) return false;
    return true;
}

void InGameManager::GameOvered() {
    Context& c = ctx();
    // Set before SetItemValueOnButtons, which reads this flag to switch the item buttons off.
    Board().isGameOvered = true;
    SetItemValueOnButtons();
    if (GameObject* z = c.FindWithTag(CDefine::TAG_ZEPPELIN))
        if (auto* zm = z->GetComponent<ZeppelinManager>()) zm->InitialZeppelinPos();
    // Also wipes the stored cells and queue, so the next start finds an ended game and begins a
    // new one. The bricks on screen are not touched by this.
    CPrefs::SaveGameStatus(c, e_GameStatus::isEnded);
    CPrefs::RemovePreviewBrickValue(c);
    if (uIManager) uIManager->GameIsOvered();
}

void InGameManager::CheckLastAction() {
    Context& c = ctx();
    BoardState& b = Board();
    int last = CPrefs::LoadLastActionedPos(c);
    // Picks up at the cell of the last stored action; -1 means there was none. If that cell is
    // empty and a brick stands directly above it, that brick is tried first: for 17 this is cell
    // 12. The pass below then offers each brick on the board for merging, from cell 0 to cell 29.
    if (last >= 1) {
        if (b.i_BrickMatrixList[static_cast<size_t>(last)] == 0 && last >= 5 && b.BrickAt(last - 5)) {
            b.BrickAt(last - 5)->SetupBrickMatrixMerge(last - 5);
        } else if (BrickManager* bm = b.BrickAt(last)) {
            bm->SetupBrickMatrixMerge(last);
        }
    }
    for (int i = 0; i < CDefine::i_sizeOfDefaultList; ++i)
        if (BrickManager* bm = b.BrickAt(i)) bm->SetupBrickMatrixMerge(i);
}

void InGameManager::CheckLastActionWithDealy() {
    StartRoutine(Routine().Wait(CDefine::f_rescanInterval).Then([this] { CheckLastAction(); }), "CheckLastActionWithDealy");
}

void InGameManager::TurnOnOffBrickTouchPannel(bool on) {
    for (GameObject* pad : BrickTouchPannel)
        if (auto* col = pad->GetComponent<BoxCollider2D>()) col->enabled = on;
}

void InGameManager::VibrateExecution(long time) {
    Context& c = ctx();
    // The stored setting is inverted: 0, which is also the default, means vibration is on. Only
    // the lengths 3, 7 and 10 give a pulse; another value does nothing.
    if (c.prefs().GetInt(CDefine::VIBRATION_STATUS_KEY, 0) != 0) return;
    switch (time) {
        case 3: c.Haptic(3, HapticKind::LightImpact); break;
        case 7: c.Haptic(7, HapticKind::Selection); break;
        case 10: c.Haptic(10, HapticKind::Vibrate); break;
        default: break;
    }
}

bool InGameManager::IsPointerOverUIObject() const { return ctx().IsPointerOverUI(ctx().input.position); }

void InGameManager::PopupProcess() {
    // Called by the repeating timer from Start. A test that fails here loses nothing, as the
    // notices are looked at again on a later tick.
    if (menuController && !menuController->popupObjList.empty()) return;
    if (ReturnMovableBrickNumber() != 0 || !b_isMovable || !b_loadedNewBrick) return;
    // Only on a still board: a chain resumed at start-up runs with the brick
    // already in hand, and no brick may still be merging or falling.
    if (Board().isGameOvered || !IsSettled()) return;
    if (menuController) menuController->CheckPendingNotices();
}

void InGameManager::BackKey() {
    Context& c = ctx();
    if (!c.input.back) return;
    if (m_Audio) m_Audio->PlayInstance(item_touch_sound, 1);
    if (menuController) menuController->BackKeyAction();
}

// ---------------------------------------------------------------- items

void InGameManager::InitializeItemButtons() {
    Context& c = ctx();
    i_undoBrickItemValue = CPrefs::LoadItemCount(c, CDefine::UNDO_ITEM_KEY);
    i_removeBrickItemValue = CPrefs::LoadItemCount(c, CDefine::REMOVE_ITEM_KEY);
    i_upgradeBrickItemValue = CPrefs::LoadItemCount(c, CDefine::UPGRADE_ITEM_KEY);
    i_skipBrickItemValue = CPrefs::LoadItemCount(c, CDefine::SKIP_NEXT_BRICK_KEY);
}

// Refreshes the counts and the enabled state of the four item buttons together. Undoing back to
// the start empties the history and so turns them all off again. LoadANewBrick calls this on each
// load, which is when the buttons come on after the first drop.
void InGameManager::SetItemValueOnButtons() {
    Button* undo = btn_undoBrickButton.get();
    if (!undo) return;
    const bool tutorial = menuController && menuController->isThisFirstPlay;
    // No item before the first drop of a scene, none during the guided game,
    // and none once the game is over.
    const bool on = !i_BrickMatrixListList.empty() && !tutorial && !Board().isGameOvered;
    auto show = [on](Handle<Button>& h, int count) {
        Button* b = h.get();
        if (!b) return;
        b->interactable = on;
        if (GameObject* t = b->gameObject()->FindChild("Count"))
            if (auto* text = t->GetComponent<Text>()) text->text = std::to_string(count);
    };
    show(btn_undoBrickButton, i_undoBrickItemValue);
    show(btn_removeBrickButton, i_removeBrickItemValue);
    show(btn_upgradeBrickButton, i_upgradeBrickItemValue);
    show(btn_skipNextBrickButton, i_skipBrickItemValue);
}

// Reads the counts from the store before drawing them, so a count that other code has stored shows
// up both in the members and on the buttons.
void InGameManager::UpdateItemNumbersOnButtons() {
    InitializeItemButtons();
    SetItemValueOnButtons();
}

void InGameManager::SetUpgradeButtonInteractable(bool on) {
    if (Button* b = btn_upgradeBrickButton.get()) b->interactable = on;
}

// An item may act only with a brick in hand, nothing moving and neither of the two flags still
// raised by an item used in the last 0.7 s.
bool InGameManager::ItemsCanAct() const {
    const BoardState& b = ctx().Get<BoardState>();
    return !b.isGameOvered && b_loadedNewBrick && newBrick && !BrickMovinStatus() && !b_removeItemUsedDone &&
           !b_upgradeItemUsedDone;
}

void InGameManager::SetItemSparkle(e_ItemType item, bool on) {
    // A type other than removeBrick is treated as the upgrade item, so pass one of these two only.
    const bool remove = item == e_ItemType::removeBrick;
    if (ParticleSystem* p = (remove ? removeButtonParticle : upgradeButtonParticle).get()) {
        if (on) p->Play();
        else p->Stop();
    }
    if (GameObject* g = (remove ? removeButtonGlow : upgradeButtonGlow).get()) g->SetActive(on);
}

// Swaps what the ray cast in TouchRoutine can meet. When on, the board's bricks take the touch and
// the pads are off, so a release picks a brick. When off, the pads are back and a release drops
// the brick in hand.
void InGameManager::RemoveColliderRoutine(bool on) {
    BoardState& b = Board();
    for (auto& h : b.g_BrickMatrixList)
        if (GameObject* o = h.get())
            if (auto* col = o->GetComponent<BoxCollider2D>()) col->enabled = on;
    TurnOnOffBrickTouchPannel(!on);
}

// The flag b_touchedUpgradeItemToUse must be set before a call with on, or no collider is enabled.
// The off pass tells the two groups apart by their colliders: an enabled one marks a brick that
// could be chosen and is switched off, while a disabled one marks a dimmed brick, which gets its
// colour back.
void InGameManager::UpgradeColliderRoutine(bool on) {
    BoardState& b = Board();
    for (size_t i = 0; i < b.g_BrickMatrixList.size(); ++i) {
        GameObject* o = b.g_BrickMatrixList[i].get();
        if (!o) continue;
        auto* col = o->GetComponent<BoxCollider2D>();
        auto* bm = o->GetComponent<BrickManager>();
        SpriteRenderer* sr = bm ? bm->brickSpriteImage : nullptr;
        if (on) {
            // Only a brick that an upgrade keeps within 256 can be chosen.
            const int v = bm && bm->brickText ? std::atoi(bm->brickText->text.c_str()) : 0;
            // Brick values are powers of two, so 128 is the largest that passes and 256 is dimmed.
            if (v <= 255 && b_touchedUpgradeItemToUse) {
                if (col) col->enabled = true;
            } else if (sr) {
                sr->color = {0.5f, 0.5f, 0.5f, 1};
            }
        } else {
            if (col && col->enabled) col->enabled = false;
            else if (sr) sr->color = CDefine::colorAlphaOne;
        }
    }
    TurnOnOffBrickTouchPannel(!on);
}

void InGameManager::InitializeRemoveBrickValue() {
    b_touchedRemoveItemToUse = false;
    RemoveColliderRoutine(false);
}

void InGameManager::InitializeUpgradeBrickValue() {
    b_touchedUpgradeItemToUse = false;
    UpgradeColliderRoutine(false);
}

// The type is the item now in use, and the selection of the other item ends; an undo ends both.
// Each lambda tests its flag first, so colliders and colours are left alone when nothing was
// selected.
void InGameManager::CancelRemoveUpgradeItemSelect(e_ItemType type) {
    auto offRemove = [this] { if (b_touchedRemoveItemToUse) InitializeRemoveBrickValue(); };
    auto offUpgrade = [this] { if (b_touchedUpgradeItemToUse) InitializeUpgradeBrickValue(); };
    switch (type) {
        case e_ItemType::upgradeBrick: offRemove(); break;
        case e_ItemType::removeBrick: offUpgrade(); break;
        case e_ItemType::undoBrick:
            offUpgrade();
            offRemove();
            break;
        default: break;
    }
}

void InGameManager::ClearEndedSelection(e_ItemType item) {
    SetItemSparkle(item, false);
    if (uIManager) uIManager->ReturnOriginPosition();
}

void InGameManager::RemoveBrickItem() {
    Context& c = ctx();
    if (m_Audio) m_Audio->PlayInstance(item_touch_sound, 1);
    VibrateExecution(7);
    // Remembered before the reset clears the flag, because the path with no item left must still
    // put away the sparkle and panel of the selection that just ended.
    const bool upgradeWasOn = b_touchedUpgradeItemToUse;
    if (upgradeWasOn) InitializeUpgradeBrickValue();
    if (i_removeBrickItemValue <= 0) {
        if (upgradeWasOn) ClearEndedSelection(e_ItemType::upgradeBrick);
        CAnalyticsManager::Log(c, "Not_Enough_Item", "Broom_Item", "Used");
        if (menuController) menuController->ShowPopup(CDefine::NOT_ENOUGH_ITEM_POPUP);
        return;
    }
    // The button is a toggle, so a second press withdraws the choice. Nothing is spent here; the
    // count goes down in ApplyItemToBrick, once a brick is picked.
    b_touchedRemoveItemToUse = !b_touchedRemoveItemToUse;
    if (!b_touchedRemoveItemToUse) {
        if (uIManager) uIManager->ReturnOriginPosition();
        SetItemSparkle(e_ItemType::removeBrick, false);
    } else {
        if (uIManager) uIManager->UseRemoveItem();
        SetItemSparkle(e_ItemType::removeBrick, true);
        SetItemSparkle(e_ItemType::upgradeBrick, false);
    }
    RemoveColliderRoutine(b_touchedRemoveItemToUse);
}

// Mirrors RemoveBrickItem with the two items in swapped roles, so a change to one usually belongs
// in the other. Each ends the other's selection before it sets its own flag, which keeps the two
// from being on together.
void InGameManager::UpgradeBrickItem() {
    Context& c = ctx();
    if (m_Audio) m_Audio->PlayInstance(item_touch_sound, 1);
    VibrateExecution(7);
    const bool removeWasOn = b_touchedRemoveItemToUse;
    if (removeWasOn) InitializeRemoveBrickValue();
    if (i_upgradeBrickItemValue <= 0) {
        if (removeWasOn) ClearEndedSelection(e_ItemType::removeBrick);
        CAnalyticsManager::Log(c, "Not_Enough_Item", "Magic_Item", "Used");
        if (menuController) menuController->ShowPopup(CDefine::NOT_ENOUGH_ITEM_POPUP);
        return;
    }
    b_touchedUpgradeItemToUse = !b_touchedUpgradeItemToUse;
    if (!b_touchedUpgradeItemToUse) {
        if (uIManager) uIManager->ReturnOriginPosition();
        SetItemSparkle(e_ItemType::upgradeBrick, false);
    } else {
        if (uIManager) uIManager->UseUpgradeItem();
        SetItemSparkle(e_ItemType::upgradeBrick, true);
        SetItemSparkle(e_ItemType::removeBrick, false);
    }
    UpgradeColliderRoutine(b_touchedUpgradeItemToUse);
}

void InGameManager::ApplyItemToBrick(GameObject* brick) {
    Context& c = ctx();
    BrickManager* bm = brick ? brick->GetComponent<BrickManager>() : nullptr;
    if (!bm) return;
    // A brick that has left the board may still carry its old index, so the index alone proves
    // nothing. It has to agree with the handle the board holds for that cell.
    const int cell = bm->i_brickManagerIndex;
    // Only a brick that stands on the board can be chosen.
    if (cell < 5 || cell >= CDefine::i_sizeOfDefaultList || Board().g_BrickMatrixList[static_cast<size_t>(cell)].get() != brick)
        return;
    e_ItemType item;
    if (b_touchedRemoveItemToUse) {
        // The selection stays on until ResetRemoveItem runs 0.7 s later. This flag keeps a second
        // tap within that time from spending another item.
        if (b_removeItemUsedDone) return;
        b_removeItemUsedDone = true;
        item = e_ItemType::removeBrick;
        if (m_Audio) m_Audio->PlayInstance(item_use_broom, 1);
        // Both histories are pushed before the board changes. An item loads no new brick, so the
        // queue entry has to be added here; without it an undo would drop the entry of an earlier
        // load and change the brick in hand.
        SaveLastBricksMatrix();
        SaveLastPreviewMatrix();
        SetItemSparkle(e_ItemType::removeBrick, false);
        // The member takes the count that SaveItemWithKey reads back, so the number on the button
        // agrees with the store.
        i_removeBrickItemValue = CPrefs::SaveItemWithKey(c, CDefine::REMOVE_ITEM_KEY, i_removeBrickItemValue - 1);
        if (CObjectPoolingManager* pool = CObjectPoolingManager::instance(c)) {
            GameObject* fx = pool->UseAPooledObject(CDefine::BROOM_EFFECT, brick->position(), 0);
            broomEffect = Handle<GameObject>(fx);
            if (fx)
                if (auto* ps = fx->GetComponent<ParticleSystem>()) ps->Play();
        }
        Invoke("ResetRemoveItem", 0.7, [this] { ResetRemoveItem(); });
        bm->RemoveBrickWithIndex();
    } else if (b_touchedUpgradeItemToUse) {
        if (b_upgradeItemUsedDone) return;
        // A brick above 255 is never upgraded, whatever reached it.
        if (Board().i_BrickMatrixList[static_cast<size_t>(cell)] > 255) return;
        b_upgradeItemUsedDone = true;
        item = e_ItemType::upgradeBrick;
        if (m_Audio) m_Audio->PlayInstance(item_use_magic, 1);
        SaveLastBricksMatrix();
        SaveLastPreviewMatrix();
        SetItemSparkle(e_ItemType::upgradeBrick, false);
        i_upgradeBrickItemValue = CPrefs::SaveItemWithKey(c, CDefine::UPGRADE_ITEM_KEY, i_upgradeBrickItemValue - 1);
        bm->UpgradeBrickWithIndex();
        if (CObjectPoolingManager* pool = CObjectPoolingManager::instance(c)) {
            GameObject* fx = pool->UseAPooledObject(CDefine::MAGIC_EFFECT, brick->position(), 0);
            magicEffect = Handle<GameObject>(fx);
            if (fx)
                if (auto* ps = fx->GetComponent<ParticleSystem>()) ps->Play();
        }
        Invoke("ResetUpgradeItem", 0.7, [this] { ResetUpgradeItem(); });
    } else {
        return;
    }
    if (uIManager) uIManager->UpdateContents(item);
    SetItemValueOnButtons();
    CAnalyticsManager::Log(c, "UseIngameItem", item == e_ItemType::removeBrick ? "Broom_Item" : "Magic_Item", "Used");
    // The scan comes after 0.5 s and the item's reset after 0.7 s, so merges the item has made
    // possible can begin while its flag is still raised.
    CheckLastActionWithDealy();
}

// Ends the selection 0.7 s after its use: the pads come back, the flag drops and the effect
// returns to the pool. In the guided first game it also moves the tutorial on by one step.
void InGameManager::ResetRemoveItem() {
    Context& c = ctx();
    InitializeRemoveBrickValue();
    b_removeItemUsedDone = false;
    if (menuController && menuController->isThisFirstPlay) {
        ++menuController->i_FirstPlayStep;
        if (tutorialManager) tutorialManager->ShowFingerGuide(10);
    }
    if (GameObject* fx = broomEffect.get()) {
        if (auto* ps = fx->GetComponent<ParticleSystem>()) {
            ps->Stop();
            ps->particles.clear();
        }
        if (CObjectPoolingManager* pool = CObjectPoolingManager::instance(c)) pool->InactivateAGameObjectInPool(fx);
    }
    broomEffect.reset();
}

void InGameManager::ResetUpgradeItem() {
    Context& c = ctx();
    InitializeUpgradeBrickValue();
    b_upgradeItemUsedDone = false;
    if (menuController && menuController->isThisFirstPlay) {
        ++menuController->i_FirstPlayStep;
        if (tutorialManager) tutorialManager->ShowFingerGuide(8);
    }
    if (GameObject* fx = magicEffect.get()) {
        // The magic effect is a group, so each particle system under it is stopped and emptied.
        // ResetRemoveItem needs only the one on the effect's own object.
        std::vector<ParticleSystem*> all;
        fx->GetComponentsInChildren<ParticleSystem>(all);
        for (ParticleSystem* ps : all) {
            ps->Stop();
            ps->particles.clear();
        }
        if (CObjectPoolingManager* pool = CObjectPoolingManager::instance(c)) pool->InactivateAGameObjectInPool(fx);
    }
    magicEffect.reset();
}

void InGameManager::UndoBrickItem() {
    Context& c = ctx();
    VibrateExecution(10);
    // Read before the cancel below clears both flags. The last line of the method needs it to
    // decide whether a panel is still open.
    const bool selecting = b_touchedRemoveItemToUse || b_touchedUpgradeItemToUse;
    CancelRemoveUpgradeItemSelect(e_ItemType::undoBrick);
    bool undone = false;
    if (i_undoBrickItemValue <= 0) {
        CAnalyticsManager::Log(c, "Not_Enough_Item", "Undo_Item", "Used");
        if (menuController) menuController->ShowPopup(CDefine::NOT_ENOUGH_ITEM_POPUP);
    } else if (!i_BrickMatrixListList.empty()) {
        // LoadLastBricksMatrix restores the cells and spends the item, SaveBricksByArray writes
        // those cells to the store, and RewindPreviewValueOfBricks brings back the earlier hand
        // and slots. Saving first would store the board being undone. With an empty history this
        // branch is skipped and no item is spent.
        if (uIManager) uIManager->UseUndoItem();
        LoadLastBricksMatrix();
        SaveBricksByArray();
        RewindPreviewValueOfBricks();
        undone = true;
    }
    SetItemSparkle(e_ItemType::removeBrick, false);
    SetItemSparkle(e_ItemType::upgradeBrick, false);
    // An undo that shows nothing of its own takes the ended selection's panel away.
    if (selecting && !undone && uIManager) uIManager->ReturnOriginPosition();
}

void InGameManager::SkipNextBrickItem() {
    Context& c = ctx();
    if (i_skipBrickItemValue <= 0) {
        CAnalyticsManager::Log(c, "Not_Enough_Item", "Skip_Item", "Used");
        if (menuController) menuController->ShowPopup(CDefine::NOT_ENOUGH_ITEM_POPUP);
        return;
    }
    // The board as it stands goes onto the undo history, so an undo right
    // after the skip takes back the skip and not the drop before it.
    SaveLastBricksMatrix();
    if (GameObject* old = newBrick.get())
        if (CObjectPoolingManager* pool = CObjectPoolingManager::instance(c)) pool->InactivateAGameObjectInPool(old);
    newBrick.reset();
    newBrickManager.reset();
    i_skipBrickItemValue = CPrefs::SaveItemWithKey(c, CDefine::SKIP_NEXT_BRICK_KEY, i_skipBrickItemValue - 1);
    // This load shifts the queue and adds the matching queue entry to the history, so the board
    // saved above needs no call of SaveLastPreviewMatrix beside it.
    LoadANewBrick(e_GameStatus::isPlaying, e_BrickStatus::Update);
    SetItemValueOnButtons();
}

// ---------------------------------------------------------------- queue

int InGameManager::LevelForDraw(float r) {
    // Over a draw of 0 to 10 the bands are 2.2, 2.0, 1.8, 1.6, 1.4 and 1.0 wide, so an even draw
    // gives level 1 in 22 percent of cases and level 6 in 10 percent. A draw of 5.0 falls in the
    // third band: level 3, a brick of 8.
    if (r <= 2.2f) return 1;
    if (r <= 4.2f) return 2;
    if (r <= 6.0f) return 3;
    if (r <= 7.6f) return 4;
    if (r <= 9.0f) return 5;
    return 6;
}

float InGameManager::ReturnRandValue(float a, float b) {
    return static_cast<float>(LevelForDraw(ctx().random.Range(a, b)));
}

// Level 1 gives 2 and level 6 gives 64. Each value drawn is also reported to StageDataManager, so
// drawing is not free of side effects, even for a slot still waiting its turn.
float InGameManager::ReturnBrickValue(float level) {
    float v = CDefine::ReturnPowValue(level);
    StageDataManager::UpdateMaxBrickNumber(ctx(), v);
    return v;
}

int InGameManager::DrawValue() { return static_cast<int>(ReturnBrickValue(ReturnRandValue(0, 10))); }

void InGameManager::ShowInHand(const std::string& value) {
    BrickManager* bm = newBrickManager.get();
    if (!bm) return;
    int v = CPrefs::ParseBrickValue(ctx(), "the brick in hand", value);
    if (v == 0) v = 2;  // a hand is never empty
    bm->ShowValue(v);
    bm->SetSortingOrders(0);
}

// The number sits on the slot itself and the brick's picture on its parent's Image; a value of 0
// clears both. Slots are counted without the hand, so slot k shows queue entry k + 1.
void InGameManager::ShowInSlot(size_t k, const std::string& value) {
    if (k >= t_BrickPreviews.size()) return;
    GameObject* slot = t_BrickPreviews[k];
    int v = CPrefs::ParseBrickValue(ctx(), "a preview slot", value);
    if (auto* t = slot->GetComponent<Text>()) t->text = v ? std::to_string(v) : std::string();
    if (slot->parent())
        if (auto* img = slot->parent()->GetComponent<Image>())
            img->sprite = v ? StageDataManager::ReturnSpriteImage(ctx(), v) : std::string();
}

// Draws one value for each slot before it is known whether a saved game exists. A new game takes
// its first brick from this list in UpdateBrickNumberList, while a resumed game fills the slots
// from the store instead.
void InGameManager::InitBrickPreviewNumber() {
    if (ParticleSystem* ps = previewParticle.get()) ps->Stop();
    s_BrickPreviewList.clear();
    s_BrickPreviewListList.clear();
    for (size_t k = 0; k < t_BrickPreviews.size(); ++k) {
        std::string v = std::to_string(DrawValue());
        s_BrickPreviewList.push_back(v);
        ShowInSlot(k, v);
    }
}

// Takes a brick from the pool, puts it over the last column used and gives it a value in one of
// three ways. Update shifts the stored queue, Load reads it back after a reopen, and a status
// other than isPlaying deals the first brick of a new game. If the pool gives no brick,
// b_loadedNewBrick is not set, so TouchRoutine can try again.
void InGameManager::LoadANewBrick(e_GameStatus myStatus, e_BrickStatus e_value) {
    Context& c = ctx();
    SetItemValueOnButtons();
    CObjectPoolingManager* pool = CObjectPoolingManager::instance(c);
    if (!pool) return;
    Vec2 at = i_lastBrickDropPosValue >= 0 && i_lastBrickDropPosValue < static_cast<int>(v2_brickPositionTrf.size())
                  ? v2_brickPositionTrf[static_cast<size_t>(i_lastBrickDropPosValue)]
                  : Vec2{};
    GameObject* brick = pool->UseAPooledObject(CDefine::NEW_BRICK, {at.x, at.y, 0}, 0);
    if (!brick) return;
    newBrick = Handle<GameObject>(brick);
    BrickManager* bm = brick->GetComponent<BrickManager>();
    newBrickManager = Handle<BrickManager>(bm);
    b_loadedNewBrick = true;
    // With its collider off, the brick in hand cannot catch the ray cast meant for the pad behind
    // it.
    if (auto* col = brick->GetComponent<BoxCollider2D>()) col->enabled = false;
    bm->e_myMovingStatus = e_BrickMoveStatus::CanMove;
    if (bm->brickLevelTmp) bm->brickLevelTmp->color = CDefine::ReturnAlphaColor(1);
    if (auto* tr = brick->GetComponent<TrailRenderer>()) {
        tr->emitting = false;
        tr->enabled = false;
        tr->Clear();
    }
    if (myStatus == e_GameStatus::isPlaying) {
        if (e_value == e_BrickStatus::Update) {
            UpdatePreviewValueOfBricks();
        } else {
            // Key 0 holds the hand and the keys from 1 on hold the slots.
            int v = CPrefs::LoadPreviewBrickValueToInt(c, 0);
            if (v == 0) {
                // Saved at the moment between a landing and the next load: the
                // dropped brick is on the board already, so the hand takes the
                // next brick, as the next load would have done.
                UpdatePreviewValueOfBricks();
            } else {
                ShowInHand(std::to_string(v));
                for (size_t k = 0; k < t_BrickPreviews.size(); ++k) {
                    int sv = CPrefs::LoadPreviewBrickValueToInt(c, static_cast<int>(k) + 1);
                    if (sv == 0) {
                        // A broken slot gets a fresh value, stored at once.
                        sv = DrawValue();
                        CPrefs::SavePreviewBrickValue(c, static_cast<int>(k) + 1, std::to_string(sv));
                    }
                    ShowInSlot(k, std::to_string(sv));
                }
                // The queue as reopened is the first of the history, so an
                // undo of the first drop after a resume hands back the brick
                // it dropped instead of losing it.
                std::vector<std::string> snap{std::to_string(v)};
                for (size_t k = 0; k < t_BrickPreviews.size(); ++k)
                    snap.push_back(std::to_string(CPrefs::LoadPreviewBrickValueToInt(c, static_cast<int>(k) + 1)));
                s_BrickPreviewListList.push_back(snap);
            }
        }
        ScoreManager::InitializeComboCountValue(c);
    } else {
        // A new game.
        int v = UpdateBrickNumberList();
        // The guided game opens with a fixed 2 instead of the drawn value. It is also written over
        // key 0, so the stored hand agrees with the one shown.
        if (menuController && menuController->isThisFirstPlay && menuController->i_FirstPlayStep == 0) {
            v = 2;
            CPrefs::SavePreviewBrickValue(c, 0, "2");
            if (tutorialFinger)
                if (auto* sr = tutorialFinger->GetComponent<SpriteRenderer>()) sr->color = CDefine::ReturnAlphaColor(1);
            if (tutorialManager) tutorialManager->ShowFingerGuide(0);
        }
        ShowInHand(std::to_string(v));
    }
}

// Deals the first hand from the drawn list: the front goes to the hand and a new draw joins the
// end. With 2, 8, 4 in the list and a draw of 16, the hand gets 2 and the slots show 8, 4, 16. The
// entry stored and pushed to the history is 2, 8, 4, 16.
int InGameManager::UpdateBrickNumberList() {
    Context& c = ctx();
    std::vector<std::string> snap;
    if (s_BrickPreviewList.empty()) s_BrickPreviewList.push_back(std::to_string(DrawValue()));
    std::string first = s_BrickPreviewList.front();
    snap.push_back(first);
    CPrefs::SavePreviewBrickValue(c, 0, first);
    s_BrickPreviewList.erase(s_BrickPreviewList.begin());
    s_BrickPreviewList.push_back(std::to_string(DrawValue()));
    for (size_t k = 0; k < t_BrickPreviews.size() && k < s_BrickPreviewList.size(); ++k) {
        ShowInSlot(k, s_BrickPreviewList[k]);
        snap.push_back(s_BrickPreviewList[k]);
        CPrefs::SavePreviewBrickValue(c, static_cast<int>(k) + 1, s_BrickPreviewList[k]);
    }
    s_BrickPreviewListList.push_back(snap);
    return std::atoi(first.c_str());
}

// Moves the stored queue up one place: entry 1 becomes the hand, the later entries follow and a
// new draw fills the last slot. With three slots, 0, 4, 8, 2 becomes 4, 8, 2 and the draw. Each
// pass reads entry i + 1 and writes entry i, so the loop has to run upwards or it would read
// values it had already replaced.
void InGameManager::UpdatePreviewValueOfBricks() {
    Context& c = ctx();
    std::vector<std::string> snap;
    const size_t slots = t_BrickPreviews.size();
    for (size_t i = 0; i < slots; ++i) {
        std::string p = CPrefs::LoadPreviewBrickValueToString(c, static_cast<int>(i) + 1);
        if (CPrefs::ParseBrickValue(c, CDefine::PREVIEW_KEYS(static_cast<int>(i) + 1), p) == 0)
            p = std::to_string(DrawValue());  // a broken stored slot: a fresh value instead
        if (menuController && menuController->isThisFirstPlay) {
            int step = menuController->i_FirstPlayStep;
            static constexpr const char* kTutorialValues[] = {nullptr, "2", "4", "4", "16", "8", "64"};
            // Steps 1 to 6 index the table. Entry 0 is null and must stay out of reach, because a
            // string cannot be assigned from a null pointer.
            if (step >= 1 && step <= 6) {
                p = kTutorialValues[step];
                if (step == 6) SetUpgradeButtonInteractable(true);
                if (tutorialManager) tutorialManager->ShowFingerGuide(step);
            }
        }
        snap.push_back(p);
        if (i == 0) ShowInHand(p);
        else ShowInSlot(i - 1, p);
        CPrefs::SavePreviewBrickValue(c, static_cast<int>(i), p);
    }
    std::string n = std::to_string(DrawValue());
    if (slots > 0) ShowInSlot(slots - 1, n);
    CPrefs::SavePreviewBrickValue(c, static_cast<int>(slots), n);
    snap.push_back(n);
    s_BrickPreviewListList.push_back(snap);
}

// The newest history entry is the queue as it stands now, so it is dropped and the one before it
// is shown and stored again. If no entry is left, the hand and the slots stay as they are.
void InGameManager::RewindPreviewValueOfBricks() {
    Context& c = ctx();
    if (s_BrickPreviewListList.empty()) return;
    s_BrickPreviewListList.pop_back();
    s_BrickPreviewList.clear();
    if (s_BrickPreviewListList.empty()) return;
    const std::vector<std::string>& S = s_BrickPreviewListList.back();
    for (size_t i = 0; i < S.size(); ++i) {
        if (i == 0) {
            ShowInHand(S[0]);
            CPrefs::SavePreviewBrickValue(c, 0, S[0]);
        } else {
            ShowInSlot(i - 1, S[i]);
            CPrefs::SavePreviewBrickValue(c, static_cast<int>(i), S[i]);
        }
        s_BrickPreviewList.push_back(S[i]);
    }
}

// ---------------------------------------------------------------- saved game

void InGameManager::LoadSavedBrickListData() {
    Context& c = ctx();
    // Games are counted for each stage separately: stage number 3 uses the key
    // "3_STAGE_LAUNCH_COUNTER_KEY".
    std::string counterKey =
        std::to_string(StageDataManager::Data(c).i_currentStageDataNumber) + "_" + CDefine::STAGE_LAUNCH_COUNTER_KEY;
    int games = c.prefs().GetInt(counterKey, 0);
    if (games < 0) {
        c.log.Warn("stored " + counterKey + " = " + std::to_string(games) + " is not a count of games: read as 0");
        games = 0;
    }
    // With a launch count of 0 the stored game and this counter are discarded, so the status read
    // below is 0 and a new game follows.
    if (MenuController::GetLaunchCount(c) == 0) {
        CPrefs::SaveGameStatus(c, e_GameStatus::isEnded);
        c.prefs().SetInt(counterKey, 0);
        games = 0;
    }
    int status = CPrefs::GameStatusIs(c);
    if (status != 0) {
        // The last column comes first, because AssignBricksByArray indexes the launch positions
        // with it. The cell values must then be read before bricks are built from them.
        LoadPreviewArray();
        LoadBrickArray();
        AssignBricksByArray();
        LoadANewBrick(static_cast<e_GameStatus>(status), e_BrickStatus::Load);
        return;
    }
    // A new game. Whatever status the last one was left under, nothing of
    // it stays behind in the store: old cells would come back beside the new
    // bricks at the next resume. Board, hand, slots, last column and last
    // action are cleared in this same frame, and there is no history to undo.
    CPrefs::SaveGameStatus(c, e_GameStatus::isEnded);
    CPrefs::SaveLastActionedPos(c, -1);
    // SaveGameStatus has just stored column 2, so the first brick of a new game appears over the
    // middle of the five columns.
    i_lastBrickDropPosValue = CPrefs::LoadLastTouchPos(c);
    i_BrickMatrixListList.clear();
    s_BrickPreviewListList.clear();
    // Its building notices are armed afresh, whichever way the last game
    // ended (a retry, a change of city, or a game over before the app was closed).
    StageDataManager::BeginNewGame(c);
    CPrefs::SaveGameStatus(c, e_GameStatus::isPlaying);
    // Here isEnded picks the new-game branch of LoadANewBrick. The store already says isPlaying,
    // so a game closed from now on is resumed.
    LoadANewBrick(e_GameStatus::isEnded, e_BrickStatus::Load);
    // This is the count before the present game. At 0 it is the first game on this stage, which
    // shows the target; later games show the other popup and reset the running score.
    if (games != 0) {
        if (menuController) menuController->ShowPopup(CDefine::AD_WITH256_BUILDING_POPUP);
        ScoreManager::ResetCurrentScore(c);
    } else if (menuController) {
        menuController->ShowPopup(CDefine::CITY_TARGET_POPUP);
    }
    // A count at the top of its range stays there rather than wrap to a negative one.
    c.prefs().SetInt(counterKey, games < std::numeric_limits<int>::max() ? games + 1 : games);
}

// Only the last column is read here. The queue itself is read later, in LoadANewBrick.
void InGameManager::LoadPreviewArray() { i_lastBrickDropPosValue = CPrefs::LoadLastTouchPos(ctx()); }

void InGameManager::LoadBrickArray() {
    BoardState& b = Board();
    for (int i = 0; i < CDefine::i_sizeOfDefaultList; ++i) {
        int v = CPrefs::ReturnIndexValue(ctx(), i);
        // Row 0 is the launch row and is never filled.
        if (i < 5 && v != 0) {
            ctx().log.Warn("stored launch-row cell " + std::to_string(i) + " is not empty: cleared");
            v = 0;
            CPrefs::SaveIndexValue(ctx(), i, "0");
        }
        // A cell read as empty because its text was damaged is stored as empty
        // too, so the saved board says what the board holds.
        if (v == 0 && ctx().prefs().GetString(CDefine::MATRIX_KEYS(i), "0") != "0")
            CPrefs::SaveIndexValue(ctx(), i, "0");
        b.i_BrickMatrixList[static_cast<size_t>(i)] = v;
    }
}

void InGameManager::AssignBricksByArray() {
    // Builds bricks from the numbers alone, both for a resume and after an undo, so the number
    // list has to be filled before the call. A brick first appears over the last column and is put
    // on its cell in the same pass, without a tween.
    Context& c = ctx();
    BoardState& b = Board();
    CObjectPoolingManager* pool = CObjectPoolingManager::instance(c);
    if (!pool) return;
    for (int i = 0; i < CDefine::i_sizeOfDefaultList; ++i) {
        int v = b.i_BrickMatrixList[static_cast<size_t>(i)];
        if (v == 0) continue;
        Vec2 at = v2_brickPositionTrf.empty() ? Vec2{} : v2_brickPositionTrf[static_cast<size_t>(i_lastBrickDropPosValue)];
        GameObject* brick = pool->UseAPooledObject(CDefine::NEW_BRICK, {at.x, at.y, 0}, 0);
        if (!brick) return;
        BrickManager* bm = brick->GetComponent<BrickManager>();
        if (auto* tr = brick->GetComponent<TrailRenderer>()) {
            tr->enabled = true;
            tr->emitting = true;
            tr->Clear();
        }
        if (auto* col = brick->GetComponent<BoxCollider2D>()) col->enabled = false;
        bm->e_myMovingStatus = e_BrickMoveStatus::CanMove;
        if (bm->brickLevelTmp) bm->brickLevelTmp->color = CDefine::ReturnAlphaColor(1);
        bm->ShowValue(v);
        CPrefs::SaveIndexValue(c, i, std::to_string(v));
        // Cell 17 starts at order 170 and cell 18 at 180, which leaves ten orders for the parts of
        // each brick.
        bm->SetSortingOrders(10 * i);
        bm->i_brickManagerIndex = i;
        bm->e_myMovingStatus = e_BrickMoveStatus::CanMove;
        brick->SetPosition(CellPosition(i));
        // Cleared again after the jump from the launch row to the cell, or the trail could be
        // drawn across the board.
        if (auto* tr = brick->GetComponent<TrailRenderer>()) tr->Clear();
        b.g_BrickMatrixList[static_cast<size_t>(i)] = Handle<GameObject>(brick);
    }
}

void InGameManager::SaveBricksByArray() {
    for (int i = 0; i < CDefine::i_sizeOfDefaultList; ++i)
        CPrefs::SaveIndexValue(ctx(), i, std::to_string(Board().i_BrickMatrixList[static_cast<size_t>(i)]));
}

// Keeps a copy of the numbers and no handles, since the bricks themselves go back to the pool. An
// undo builds bricks from these numbers again.
void InGameManager::SaveLastBricksMatrix() { i_BrickMatrixListList.push_back(Board().i_BrickMatrixList); }

void InGameManager::SaveLastPreviewMatrix() {
    // The queue as it stands now (hand first, then every slot), read from the
    // stored queue every refresh writes: the drawn list may be older.
    Context& c = ctx();
    std::vector<std::string> snap;
    // The loop runs to one entry more than there are slots, because key 0 is the hand.
    for (size_t i = 0; i <= t_BrickPreviews.size(); ++i)
        snap.push_back(CPrefs::LoadPreviewBrickValueToString(c, static_cast<int>(i)));
    s_BrickPreviewListList.push_back(snap);
}

void InGameManager::LoadLastBricksMatrix() {
    Context& c = ctx();
    BoardState& b = Board();
    if (i_BrickMatrixListList.empty()) return;
    std::vector<int> snap = i_BrickMatrixListList.back();
    i_BrickMatrixListList.pop_back();
    // Finds the present bricks through the handle list, so it has to run before that list is
    // emptied below. In the other order the old bricks would stay on screen with no cell pointing
    // to them.
    RemoveBricksOnScreen();
    b.i_BrickMatrixList = snap;
    b.g_BrickMatrixList.assign(CDefine::i_sizeOfDefaultList, Handle<GameObject>());
    AssignBricksByArray();
    i_undoBrickItemValue = CPrefs::SaveItemWithKey(c, CDefine::UNDO_ITEM_KEY, i_undoBrickItemValue - 1);
    SetItemValueOnButtons();
}

void InGameManager::RemoveBricksOnScreen() {
    CObjectPoolingManager* pool = CObjectPoolingManager::instance(ctx());
    BoardState& b = Board();
    // The brick in hand is not in this list and stays out; RewindPreviewValueOfBricks only changes
    // its value.
    for (auto& h : b.g_BrickMatrixList)
        if (GameObject* o = h.get(); o && pool) pool->InactivateAGameObjectInPool(o);
}

}  // namespace cb
