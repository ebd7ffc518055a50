#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Context.h"
#include "engine/Components.h"
#include "engine/UI.h"
#include "game/play/CDefine.h"

namespace cb {

class BrickManager;
class InGameManager;
class MenuController;
class UIManager;
class ScoreManager;
class TutorialManager;
class AudioPlayer;

// The board of the running in-game scene: made afresh each time the scene
// starts. Cell index = row * 5 + column, row 0 on top; row 0 is the launch
// row and is never filled.
struct BoardState {
    std::vector<int> i_BrickMatrixList;
    std::vector<Handle<GameObject>> g_BrickMatrixList;
    std::vector<bool> b_BrickMovingList;
    bool isGameOvered = false;
    bool b_thereIsNewBuilding = false;
    Handle<InGameManager> manager;
    // Retirements already scheduled and not yet done (see RemoveMovingBrick).
    int i_pendingRemovals = 0;

    BrickManager* BrickAt(int i) const;
};

// The controller of the in-game scene, on the board object.
class InGameManager : public Behaviour {
public:
    // Scene references.
    GameObject* t_brickPosition = nullptr;           // the 30 cell anchors
    std::vector<GameObject*> t_BrickPreviews;        // preview slots; each has a Text, its parent an Image
    Handle<ParticleSystem> previewParticle;
    Handle<Button> previewButton;
    std::vector<GameObject*> BrickTouchPannel;       // the five pads, "0".."4"
    GameObject* tutorialObj = nullptr;
    GameObject* tutorialFinger = nullptr;
    std::function<GameObject*(Context&, GameObject*)> BrickObjPoolPrefab;
    std::function<GameObject*(Context&, GameObject*)> zeppelinPrefab;  // the airship's template; none: no airship
    std::vector<GameObject*> OBJArrayForResize;
    Handle<GameObject> popupBlackBG;
    std::string movedown_brick_move_sound_clip = "drop";
    std::string item_touch_sound = "item_touch";
    std::string item_use_broom = "item_broom";
    std::string item_use_magic = "item_magic";
    // The four item buttons (each with a child text "Count") and the
    // particles that play by the remove and upgrade buttons while their
    // selection is on.
    Handle<Button> btn_undoBrickButton, btn_removeBrickButton, btn_upgradeBrickButton, btn_skipNextBrickButton;
    Handle<ParticleSystem> removeButtonParticle, upgradeButtonParticle;
    Handle<GameObject> removeButtonGlow, upgradeButtonGlow;  // the ring shown on the button meanwhile

    Handle<MenuController> menuController;
    Handle<UIManager> uIManager;
    Handle<ScoreManager> scoreManager;
    Handle<TutorialManager> tutorialManager;
    AudioPlayer* m_Audio = nullptr;

    // State.
    int i_lastBrickDropPosValue = 2;
    bool b_isMovable = true;
    bool b_loadedNewBrick = false;
    Handle<GameObject> newBrick;
    Handle<BrickManager> newBrickManager;
    bool isTouched = false;
    Handle<GameObject> touchTransform;
    bool b_touchedRemoveItemToUse = false, b_touchedUpgradeItemToUse = false;
    bool b_removeItemUsedDone = false, b_upgradeItemUsedDone = false;
    int i_undoBrickItemValue = 0, i_removeBrickItemValue = 0, i_upgradeBrickItemValue = 0, i_skipBrickItemValue = 0;
    Handle<GameObject> broomEffect, magicEffect;
    RoutineHandle BrickMovingCoroutine;
    std::vector<Vec2> v2_brickPositionTrf;

    // Undo history and queue.
    std::vector<std::vector<int>> i_BrickMatrixListList;
    std::vector<std::vector<std::string>> s_BrickPreviewListList;
    std::vector<std::string> s_BrickPreviewList;

    void Awake() override;
    void Start() override;
    void Update() override;

    static BoardState& Board(Context& ctx) { return ctx.Get<BoardState>(); }
    BoardState& Board() { return Board(ctx()); }

    // Moving-brick bookkeeping.
    void AddMovingBrick();
    void RemoveMovingBrick();
    bool BrickMovinStatus() const;
    int ReturnMovableBrickNumber() const;

    // Turn cycle.
    int ReturnEndOfRowAt(int i_lastTouchPos) const;
    void MoveBrickToBottom(int i_brickIndex);
    void CheckLastAction();
    void CheckLastActionWithDealy();
    void TurnOnOffBrickTouchPannel(bool on);
    void VibrateExecution(long time);
    void GameOvered();
    bool IsPointerOverUIObject() const;
    bool CheckGameOverInTheList() const;
    void PopupProcess();
    Vec3 CellPosition(int i) const;

    // Queue.
    void InitBrickPreviewNumber();
    void LoadANewBrick(e_GameStatus myStatus, e_BrickStatus e_value);
    int UpdateBrickNumberList();
    void UpdatePreviewValueOfBricks();
    void RewindPreviewValueOfBricks();
    float ReturnRandValue(float a, float b);
    // The level of a draw r in [0, 10]: 1 up to 2.2, 2 up to 4.2, 3 up to 6.0,
    // 4 up to 7.6, 5 up to 9.0, 6 above.
    static int LevelForDraw(float r);
    float ReturnBrickValue(float f_value);
    int DrawValue();

    // Saved game and undo.
    void LoadSavedBrickListData();
    void LoadPreviewArray();
    void LoadBrickArray();
    void AssignBricksByArray();
    void SaveBricksByArray();
    void SaveLastBricksMatrix();
    void SaveLastPreviewMatrix();
    void LoadLastBricksMatrix();
    void RemoveBricksOnScreen();

    // Items (buttons and counts).
    void InitializeItemButtons();
    void SetItemValueOnButtons();
    void UpdateItemNumbersOnButtons();
    // Whether an item may act now: the game goes on, a brick waits in hand,
    // nothing moves and no remove or upgrade is still at work.
    bool ItemsCanAct() const;
    void UndoBrickItem();
    void RemoveBrickItem();
    void UpgradeBrickItem();
    void SkipNextBrickItem();
    void InitializeRemoveBrickValue();
    void InitializeUpgradeBrickValue();
    void CancelRemoveUpgradeItemSelect(e_ItemType type);
    void ResetRemoveItem();
    void ResetUpgradeItem();
    // The brick released on while a remove or upgrade waits for one.
    void ApplyItemToBrick(GameObject* brick);
    void SetUpgradeButtonInteractable(bool on);

    // Whether the board is still and a brick waits in hand (the driver's "settled").
    bool IsSettled() const;

private:
    void InitIntBrickMatrixValue();
    void InitGameObjectBrickMatrixValue();
    void InitializeResolutionAndScale();
    void InitBrickStartPosition();
    void LoadZeppelinAtPosition();
    void TouchRoutine();
    void TouchDown(GameObject* pad);
    void TouchMove(GameObject* pad);
    void TouchRelease(GameObject* pad);
    void LandBrick(int i);
    void BackKey();
    void ShowInHand(const std::string& value);
    void ShowInSlot(size_t k, const std::string& value);
    void SetPadLook(GameObject* pad, float padAlpha, float parentAlpha);
    void RemoveColliderRoutine(bool on);
    void UpgradeColliderRoutine(bool on);
    // The sparkle of the remove (2) or upgrade (3) button.
    void SetItemSparkle(e_ItemType item, bool on);
    // A selection switched off by another item's button that then shows
    // nothing of its own (its count is 0) leaves no trace: its button stops
    // sparkling and the guide panel goes back to rest, so the panel's cancel
    // button, which toggles the selection, cannot turn it on again.
    void ClearEndedSelection(e_ItemType item);
    bool started_ = false;
};

}  // namespace cb
