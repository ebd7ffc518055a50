#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Components.h"

namespace cb {

class InGameManager;
struct BoardState;

enum class e_BrickMoveStatus { WillMoveDown = 0, WillBeMerge = 1, CanMove = 2, DontMove = 3 };

enum class e_BrickDirection {
    None = 0, Left = 1, Right = 2, Down = 3, Upper = 4, LeftDown = 5, RightDown = 6, LeftUpper = 7,
    RightUpper = 8, UpperDown = 9, LeftRight = 10, RightLeftDown = 11, RightLeftUpper = 12,
    RightUpperDown = 13, LeftUpperDown = 14, LeftRightUpperDown = 15, GoDown = 16
};

// One brick on the board (a pooled "A_brick"): its looks, its state, its
// cell, and the rules run from it: the merge scan, merges and falls.
class BrickManager : public Behaviour {
public:
    // Parts of the brick object, set by its template.
    SpriteRenderer* brickSpriteImage = nullptr;
    TextRenderer* brickText = nullptr;
    SpriteRenderer* brickLevelBackGround = nullptr;
    TextRenderer* brickLevelTmp = nullptr;
    std::string merge_brick_sound_clip = "merge";
    std::string before_merge_electric_sound_clip = "electric";

    int i_brickValue = 0;        // the level of the brick in hand
    int i_brickManagerIndex = 0; // the cell once on the board
    e_BrickMoveStatus e_myMovingStatus = e_BrickMoveStatus::CanMove;

    Handle<GameObject> brickEffect01, brickEffect02, particleEffect, comboEffect;

    void Awake() override;

    // Shows a value: its text, its level and the city's sprite for it.
    void ShowValue(int value);
    // The level badge, shown on building bricks only.
    void ShowLevelBadge(int value);
    static constexpr int kFirstBuildingValue = 128;
    // Sorting orders of picture, badge and level text: base, base+1, base+2.
    void SetSortingOrders(int base);

    // The merge scan.
    int SetupBrickMatrixMerge(int i_myBrickIndex);
    int ScanBrickMatrixMerge(int i_myBrickIndex);
    RoutineHandle SetupBrickMatrixMergeWithDealy(int i_myBrickIndex, float delayTime);
    std::string ReturnIntToString(int i_value);

    // Merges of one to four partners.
    void MergeAndDestroyBricks(e_BrickDirection mergedWay, int i_myBrickIndex, int i_targetBrickIndex, int i_mergeCount);
    void MergeAndDestroyBricks(e_BrickDirection mergedWay, int i_myBrickIndex, int i_target1BrickIndex,
                               int i_target2BrickIndex, int i_mergeCount);
    void MergeAndDestroyBricks(e_BrickDirection mergedWay, int i_myBrickIndex, int i_target1BrickIndex,
                               int i_target2BrickIndex, int i_target3BrickIndex, int i_mergeCount);
    void MergeAndDestroyBricks(e_BrickDirection mergedWay, int i_myBrickIndex, int i_target1BrickIndex,
                               int i_target2BrickIndex, int i_target3BrickIndex, int i_target4BrickIndex,
                               int i_mergeCount);
    int ReturnMergeResultValue(int i_myBrickIndex, int i_mergeCount);
    void MergeAndDestroyBricksComplete(e_BrickDirection mergedWay, int i_myBrickIndex, int i_targetBrickIndex,
                                       int i_mergeResultValue);
    void MergeAndDestroyBricksComplete(e_BrickDirection mergedWay, int i_myBrickIndex, int i_target1BrickIndex,
                                       int i_target2BrickIndex, int i_mergeResultValue);
    void MergeAndDestroyBricksComplete(e_BrickDirection mergedWay, int i_myBrickIndex, int i_target1BrickIndex,
                                       int i_target2BrickIndex, int i_target3BrickIndex, int i_mergeResultValue);
    void MergeAndDestroyBricksComplete(e_BrickDirection mergedWay, int i_myBrickIndex, int i_target1BrickIndex,
                                       int i_target2BrickIndex, int i_target3BrickIndex, int i_target4BrickIndex,
                                       int i_mergeResultValue);
    void ResetBrickEffect();
    void ShowComboEffect(Vec2 v2TargetPosition, int i_myBrickIndex);

    // Falls and item actions.
    void MoveDownBrick(int i_eventOccuredBrickIndex);
    void MoveDownBrick(int i_myBrickIndex, int i_moveDownCount);
    void MoveDownBrickCompelte(int i_myBrickIndex, int i_targetBrickIndex, int i_moveCount);
    RoutineHandle MoveDownBrickWithDelay(int i_eventOccuredBrickIndex, float delayTime);
    void RemoveBrickWithIndex();
    void UpgradeBrickWithIndex();

    // The electric effect's play time and the merge particle's (scene data).
    static constexpr float kElectricDuration = 0.3f;

private:
    struct MergeRecord {
        e_BrickDirection mergedWay = e_BrickDirection::None;
        int i_myBrickIndex = 0;
        std::vector<int> targets;
        int i_mergeResultValue = 0;
        int i_mergeResultLevelValue = 0;
        Handle<GameObject> active;
        std::vector<Handle<GameObject>> partners;
        Vec2 survivor;
        std::vector<Handle<GameObject>> beforeMergeEffectArray;
        float beforeMergeduration = 0;
    };
    void StartMerge(e_BrickDirection way, int i, std::vector<int> targets);
    void PlayMergeSequence(const MergeRecord& rec);
    void ValueChangeStep(const MergeRecord& rec);
    void CompleteMerge(const MergeRecord& rec);
    void CompleteWithPartners(e_BrickDirection way, int i, const std::vector<int>& partners, int value);
    void ClearConsumedCell(int p);
    void StartFall(int u, int n, bool trailingWait);
    BoardState& Board() const;
    InGameManager* Manager() const;
    float particlePlayDuration = 0;
};

}  // namespace cb
