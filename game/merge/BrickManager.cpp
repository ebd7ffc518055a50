/*
 * Runs the merging board: a scan compares a brick with its neighbours, a merge is played as timed
 * sequences, and bricks above emptied cells fall and are scanned again, which makes chains.
 * Control passes from ScanBrickMatrixMerge through StartMerge, PlayMergeSequence and CompleteMerge
 * to a new scan or to MoveDownBrick. BoardState keeps the cells' values and objects in two
 * parallel lists that change only when a merge or fall ends or an item is used. Meanwhile
 * e_myMovingStatus keeps busy bricks out of other merges, and InGameManager is told as bricks
 * start and stop moving.
 */
#include "game/merge/BrickManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Context.h"
#include "game/merge/CObjectPoolingManager.h"
#include "game/merge/ComboEfffectManager.h"
#include "game/merge/InGameEffectManager.h"
#include "game/merge/MergeEffectManager.h"
#include "game/play/CDefine.h"
#include "game/play/CPrefs.h"
#include "game/play/InGameManager.h"
#include "game/play/ScoreManager.h"
#include "game/progression/StageDataManager.h"
#include "game/services/CAchievementManager.h"
#include "game/shell/AudioPlayer.h"

namespace cb {

namespace {
BrickManager* BM(const BoardState& b, int i) { return b.BrickAt(i); }
// Cells are numbered row by row, five to a row: cell 12 is row 2, column 2, with 7 above it and 17
// below. Zero means empty. The index is not checked, so callers keep it on the board.
int& Cell(BoardState& b, int i) { return b.i_BrickMatrixList[static_cast<size_t>(i)]; }
// The object standing in a cell. Code that moves or clears a value has to do the same here, or the
// two lists disagree.
Handle<GameObject>& Obj(BoardState& b, int i) { return b.g_BrickMatrixList[static_cast<size_t>(i)]; }
SpriteRenderer* FirstSprite(GameObject* o) { return o ? o->GetComponentInChildren<SpriteRenderer>() : nullptr; }
void ReturnToPool(Context& ctx, GameObject* o) {
    if (CObjectPoolingManager* pool = CObjectPoolingManager::instance(ctx)) pool->InactivateAGameObjectInPool(o);
}
}  // namespace

BoardState& BrickManager::Board() const { return ctx().Get<BoardState>(); }
// Can be null, so the methods here test it before each use.
InGameManager* BrickManager::Manager() const { return ctx().Get<BoardState>().manager.get(); }

void BrickManager::Awake() {
    if (brickText) brickText->text.clear();
    e_myMovingStatus = e_BrickMoveStatus::CanMove;
}

void BrickManager::ShowLevelBadge(int value) {
    // A numbered block shows its value already; a building's level is what
    // a city's target names ("a Lv.10 building"), so only buildings wear it.
    const bool building = value >= kFirstBuildingValue;
    if (brickLevelBackGround) brickLevelBackGround->enabled = building;
    if (brickLevelTmp) brickLevelTmp->enabled = building;
}

// Changes only what the brick shows and its level; the value in the board's cell is left to the
// caller.
void BrickManager::ShowValue(int value) {
    Context& c = ctx();
    int level = CDefine::ReturnBrickLevelInt(value);
    if (brickText) brickText->text = std::to_string(value);
    // Holds the level, not the value, in spite of its name.
    i_brickValue = level;
    if (brickLevelTmp) brickLevelTmp->text = std::to_string(level);
    ShowLevelBadge(value);
    if (brickSpriteImage) {
        brickSpriteImage->sprite = StageDataManager::ReturnSpriteImage(c, value);
        // Makes the picture opaque again, since a merge fades the consumed brick's sprite out and
        // a removal hides it before the object returns to the pool.
        brickSpriteImage->color = CDefine::ReturnAlphaColor(1);
    }
}

// Takes three consecutive orders from the base. A brick at rest gets ten times its cell, so cell 3
// uses 30 to 32 and cell 4 uses 40 to 42 and their layers do not mix.
void BrickManager::SetSortingOrders(int base) {
    if (brickSpriteImage) brickSpriteImage->sortingOrder = base;
    if (brickLevelBackGround) brickLevelBackGround->sortingOrder = base + 1;
    if (brickLevelTmp) brickLevelTmp->sortingOrder = base + 2;
    if (brickText) brickText->sortingOrder = base + 2;
}

// More than a conversion: it also reports the value, capped at NOT_MERGE_VALUE, as a candidate for
// the highest brick reached.
std::string BrickManager::ReturnIntToString(int v) {
    if (v > CDefine::NOT_MERGE_VALUE) {
        StageDataManager::UpdateMaxBrickNumber(ctx(), static_cast<float>(CDefine::NOT_MERGE_VALUE));
        return std::to_string(CDefine::NOT_MERGE_VALUE);
    }
    StageDataManager::UpdateMaxBrickNumber(ctx(), static_cast<float>(v));
    return std::to_string(v);
}

// ---------------------------------------------------------------- the scan

int BrickManager::SetupBrickMatrixMerge(int i) { return ScanBrickMatrixMerge(i); }

RoutineHandle BrickManager::SetupBrickMatrixMergeWithDealy(int i, float delayTime) {
    return StartRoutine(Routine().Wait(delayTime).Then([this, i] { ScanBrickMatrixMerge(i); }),
                        "SetupBrickMatrixMergeWithDealy");
}

// Returns the number of partners the brick merges with, or 0 if it rests, begins to fall or the
// index is off the board. It acts at once on what it finds, so calling it starts merges and falls.
int BrickManager::ScanBrickMatrixMerge(int i) {
    BoardState& b = Board();
    if (i < 0 || i >= CDefine::i_sizeOfDefaultList) return 0;
    const int v = Cell(b, i);
    // A partner must hold the same non-zero value, and both bricks must be free to move and below
    // the top value. The status test keeps a brick from joining two merges at once.
    auto matches = [&](int p) {
        if (Cell(b, p) == 0 || Cell(b, p) != v) return false;
        BrickManager* me = BM(b, i);
        BrickManager* other = BM(b, p);
        return me && other && me->e_myMovingStatus == e_BrickMoveStatus::CanMove &&
               other->e_myMovingStatus == e_BrickMoveStatus::CanMove && v < CDefine::NOT_MERGE_VALUE;
    };
    bool L = false, R = false, D = false, U = false;
    int count = 0;
    // The column tests stop a match across the board's edge: cell 5 is the first of its row, and
    // cell 4 before it ends the row above.
    if (i % 5 != 0) L = matches(i - 1);
    if (i % 5 != 4) R = matches(i + 1);
    count = static_cast<int>(L) + static_cast<int>(R);
    // Below.
    if (i < 25) {
        // MoveDownBrick takes the empty cell, not the brick, so passing i + 5 makes the brick in i
        // fall.
        if (Cell(b, i + 5) == 0) {
            // Over an empty cell a brick falls and never merges sideways.
            MoveDownBrick(i + 5);
            L = R = D = false;
            count = 0;
        } else if (matches(i + 5)) {
            D = true;
            ++count;
        } else if (BrickManager* below = BM(b, i + 5); below && below->e_myMovingStatus == e_BrickMoveStatus::WillMoveDown) {
            // Follow a falling brick down, as far as cells are empty now.
            MoveDownBrick(i + 5);
            // The status tells whether the fall really began. If no cell below was empty, the
            // sideways partners found above still count.
            if (BrickManager* me = BM(b, i); me && me->e_myMovingStatus == e_BrickMoveStatus::WillMoveDown) {
                L = R = false;
                count = 0;
            }
        }
    }
    // Above: the brick above joins only together with another partner.
    if (i >= 5) {
        // If this brick has no partner yet, an equal brick above is scanned in its own right. With
        // 8 in cells 7 and 12 only, the scan of 7 starts a Down merge into 12, and its result is
        // not added to the count here.
        if (count > 0) {
            U = matches(i - 5);
            count += static_cast<int>(U);
        } else if (Cell(b, i - 5) == v && v != 0) {
            if (BrickManager* above = BM(b, i - 5)) above->ScanBrickMatrixMerge(i - 5);
        }
    }
    // Dispatch.
    BrickManager* me = BM(b, i);
    // A falling brick is left alone here, because MoveDownBrickCompelte scans it again where it
    // lands.
    if (me && me->e_myMovingStatus != e_BrickMoveStatus::WillMoveDown) {
        using D_ = e_BrickDirection;
        switch (count) {
            case 1:
                // A single partner is left, right or below, since the one above is counted only
                // together with another.
                if (L) me->MergeAndDestroyBricks(D_::Left, i, i - 1, 1);
                else if (R) me->MergeAndDestroyBricks(D_::Right, i, i + 1, 1);
                else me->MergeAndDestroyBricks(D_::Down, i, i + 5, 1);
                break;
            case 2:
                if (L && R) me->MergeAndDestroyBricks(D_::LeftRight, i, i - 1, i + 1, 2);
                else if (L && D) me->MergeAndDestroyBricks(D_::LeftDown, i, i - 1, i + 5, 2);
                else if (R && D) me->MergeAndDestroyBricks(D_::RightDown, i, i + 1, i + 5, 2);
                else if (L && U) me->MergeAndDestroyBricks(D_::LeftUpper, i, i - 1, i - 5, 2);
                else if (R && U) me->MergeAndDestroyBricks(D_::RightUpper, i, i + 1, i - 5, 2);
                else if (D && U) me->MergeAndDestroyBricks(D_::UpperDown, i, i - 5, i + 5, 2);
                break;
            case 3:
                if (L && R && D) me->MergeAndDestroyBricks(D_::RightLeftDown, i, i - 1, i + 1, i + 5, 3);
                else if (L && R && U) me->MergeAndDestroyBricks(D_::RightLeftUpper, i, i - 1, i + 1, i - 5, 3);
                else if (L && U && D) me->MergeAndDestroyBricks(D_::LeftUpperDown, i, i - 1, i - 5, i + 5, 3);
                else if (R && D && U) me->MergeAndDestroyBricks(D_::RightUpperDown, i, i - 5, i + 1, i + 5, 3);
                break;
            case 4:
                me->MergeAndDestroyBricks(D_::LeftRightUpperDown, i, i - 1, i + 1, i + 5, i - 5, 4);
                break;
            default:
                // At rest.
                me->SetSortingOrders(10 * i);
                // The value is stored only when the brick has support; otherwise it falls, and its
                // landing stores it under the new cell.
                if (i >= 25 || Cell(b, i + 5) != 0) CPrefs::SaveIndexValue(ctx(), i, std::to_string(v));
                else MoveDownBrick(i + 5);
                break;
        }
    }
    // A scan that starts no merge retires one moving entry.
    if (count < 1)
        if (InGameManager* m = Manager()) m->RemoveMovingBrick();
    return count;
}

// ---------------------------------------------------------------- merges

int BrickManager::ReturnMergeResultValue(int i, int n) {
    // Each partner doubles the value: three bricks of 4 have n = 2 and give 16, four give 32. The
    // wider type lets the doubling pass the cap without overflow before the result is cut to
    // NOT_MERGE_VALUE.
    long long v = Cell(Board(), i);
    for (int k = 0; k < n; ++k) v *= 2;
    return static_cast<int>(std::min<long long>(v, CDefine::NOT_MERGE_VALUE));
}

void BrickManager::MergeAndDestroyBricks(e_BrickDirection way, int i, int t, int n) {
    (void)n;
    StartMerge(way, i, {t});
}
void BrickManager::MergeAndDestroyBricks(e_BrickDirection way, int i, int t1, int t2, int n) {
    (void)n;
    // The check compares the enumerators' integers, here 5 to 10 for two partners, so renumbering
    // e_BrickDirection would make valid merges return without starting.
    if (static_cast<int>(way) < 5 || static_cast<int>(way) > 10) return;
    StartMerge(way, i, {t1, t2});
}
void BrickManager::MergeAndDestroyBricks(e_BrickDirection way, int i, int t1, int t2, int t3, int n) {
    (void)n;
    // Three partners go with the numbers 11 to 14, under the same rule.
    if (static_cast<int>(way) < 11 || static_cast<int>(way) > 14) return;
    StartMerge(way, i, {t1, t2, t3});
}
void BrickManager::MergeAndDestroyBricks(e_BrickDirection way, int i, int t1, int t2, int t3, int t4, int n) {
    (void)n;
    if (way != e_BrickDirection::LeftRightUpperDown) return;
    StartMerge(way, i, {t1, t2, t3, t4});
}

// Prepares a merge and starts the pause before it. The cells keep their old values until
// CompleteMerge, so from here on the statuses alone mark these bricks as taken.
void BrickManager::StartMerge(e_BrickDirection way, int i, std::vector<int> targets) {
    Context& c = ctx();
    BoardState& b = Board();
    InGameManager* m = Manager();
    const int n = static_cast<int>(targets.size());
    if (m) m->VibrateExecution(3);
    // The callbacks below capture the record by copy, so it stays valid long after this method has
    // returned.
    MergeRecord rec;
    rec.mergedWay = way;
    rec.i_myBrickIndex = i;
    rec.targets = targets;
    rec.i_mergeResultValue = ReturnMergeResultValue(i, n);
    rec.i_mergeResultLevelValue = CDefine::ReturnBrickLevelInt(rec.i_mergeResultValue);
    if (n >= 2 && m) m->RemoveMovingBrick();
    // The survivor's cell: below for a Down merge, the active brick's otherwise.
    int survivorCell = way == e_BrickDirection::Down ? i + 5 : i;
    // The point the consumed bricks slide to. It is taken from the grid and not from an object, so
    // it holds even if the survivor's object is missing.
    rec.survivor = m ? m->CellPosition(survivorCell).xy() : Vec2{};
    rec.active = Obj(b, i);
    for (int p : targets) rec.partners.push_back(Obj(b, p));
    CObjectPoolingManager* pool = CObjectPoolingManager::instance(c);
    // One electric effect per brick taking part.
    std::vector<GameObject*> taking;
    taking.push_back(rec.active.get());
    for (auto& h : rec.partners) taking.push_back(h.get());
    for (GameObject* o : taking) {
        if (!o || !pool) continue;
        GameObject* fx = pool->UseAPooledObject(CDefine::EFFECT_NAME, o->position(), 0);
        if (fx) rec.beforeMergeEffectArray.push_back(Handle<GameObject>(fx));
    }
    // A fallback that is replaced by the length of the first effect's particle system when there
    // is one, so the pause lasts as long as the sparks.
    rec.beforeMergeduration = kElectricDuration;
    if (!rec.beforeMergeEffectArray.empty())
        if (auto* ps = rec.beforeMergeEffectArray[0]->GetComponent<ParticleSystem>()) rec.beforeMergeduration = ps->duration;
    // The merge particle and the two rings at the survivor.
    GameObject* survivorObj = way == e_BrickDirection::Down ? Obj(b, i + 5).get() : Obj(b, i).get();
    Vec3 spos = survivorObj ? survivorObj->position() : Vec3{rec.survivor.x, rec.survivor.y, 0};
    if (pool) {
        if (GameObject* pe = pool->UseAPooledObject(CDefine::MERGE_PARTICLE, spos, 0)) {
            // A particle emitted at the very end still lives for its whole lifetime, so the play
            // time is the sum of duration and lifetime.
            particleEffect = Handle<GameObject>(pe);
            if (auto* ps = pe->GetComponent<ParticleSystem>()) particlePlayDuration = ps->duration + ps->startLifetime;
        }
        brickEffect01 = Handle<GameObject>(pool->UseAPooledObject(CDefine::BRICK_EFFECT, spos, 0));
        brickEffect02 = Handle<GameObject>(pool->UseAPooledObject(CDefine::BRICK_EFFECT, spos, 0));
        // The rings are taken now but made transparent; PlayMergeSequence shows them when their
        // moment comes.
        for (GameObject* ring : {brickEffect01.get(), brickEffect02.get()})
            if (ring)
                if (auto* sr = ring->GetComponent<SpriteRenderer>()) sr->color = CDefine::colorAlphaZero;
    }
    // States.
    auto setState = [&](int cell, e_BrickMoveStatus s) {
        if (BrickManager* bm = BM(b, cell)) bm->e_myMovingStatus = s;
    };
    // Any status other than CanMove fails the test in the scan. In a Down merge the active brick
    // is the one that moves and the partner below stands still; with one sideways partner the
    // roles are swapped.
    if (n == 1 && way == e_BrickDirection::Down) {
        setState(i, e_BrickMoveStatus::WillMoveDown);
        setState(targets[0], e_BrickMoveStatus::DontMove);
    } else if (n == 1) {
        setState(i, e_BrickMoveStatus::DontMove);
        setState(targets[0], e_BrickMoveStatus::WillMoveDown);
    } else {
        setState(i, e_BrickMoveStatus::DontMove);
        // With several partners the active brick stays in place and all the partners travel to it.
        for (int p : targets) setState(p, e_BrickMoveStatus::WillBeMerge);
    }
    // One moving entry for each partner; the completion removes one for each brick it gives back
    // to the pool.
    for (int k = 0; k < n; ++k)
        if (m) m->AddMovingBrick();
    // The pre-merge pause: sparks crackle, then the merge itself.
    c.tweens.NewSequence(gameObject())
        .AppendInterval(rec.beforeMergeduration + 0.05)
        .OnStart([this, rec] {
            for (auto& h : rec.beforeMergeEffectArray) {
                GameObject* fx = h.get();
                if (!fx) continue;
                fx->transform.localScale = fx->transform.localScale * 1.1f;
                Vec3 p = fx->position();
                fx->SetPosition({p.x, p.y + 0.01f, 0});
            }
            if (AudioPlayer* a = AudioPlayer::Shared(ctx())) a->PlayInstance(before_merge_electric_sound_clip, 0.3f);
            for (auto& h : rec.beforeMergeEffectArray)
                if (GameObject* fx = h.get())
                    if (auto* e = fx->GetComponent<InGameEffectManager>()) e->PlayMergeEffect(rec.beforeMergeduration);
        })
        .OnComplete([this, rec] { PlayMergeSequence(rec); });
}

void BrickManager::PlayMergeSequence(const MergeRecord& rec) {
    Context& c = ctx();
    // Raised before the combo effect is asked for, because that method reads the new count to
    // decide whether to show anything.
    ScoreManager::AddComboValue(c);
    ShowComboEffect(rec.survivor, rec.i_myBrickIndex);
    const bool down = rec.mergedWay == e_BrickDirection::Down;
    const bool one = rec.targets.size() == 1;
    GameObject* active = rec.active.get();
    // Only a Down merge keeps the partner and consumes the active brick. ValueChangeStep makes the
    // same choice, and the two must agree.
    GameObject* survivor = down ? (rec.partners.empty() ? nullptr : rec.partners[0].get()) : active;
    std::vector<GameObject*> consumed;
    if (down) consumed.push_back(active);
    else for (auto& h : rec.partners) consumed.push_back(h.get());

    TweenHandle seq = c.tweens.NewSequence(gameObject());
    seq.AppendInterval(CDefine::f_mergeInterval);
    for (GameObject* o : consumed) {
        if (!o) continue;
        // A Down merge moves along y and a single sideways one along x, while several partners
        // come from different sides and need both axes.
        if (down) seq.Insert(CDefine::f_mergeInterval, tw::MoveY(o, rec.survivor.y, CDefine::f_brickMoveMergeSpeed));
        else if (one) seq.Insert(CDefine::f_mergeInterval, tw::MoveX(o, rec.survivor.x, CDefine::f_brickMoveMergeSpeed));
        else seq.Insert(CDefine::f_mergeInterval, tw::Move(o, {rec.survivor.x, rec.survivor.y, 0}, CDefine::f_brickMoveMergeSpeed));
        if (SpriteRenderer* sr = FirstSprite(o))
            seq.Insert(CDefine::f_brickFirstMoveSpeed, tw::SpriteFade(sr, 0, CDefine::f_brickMoveMergeSpeed));
    }
    double bounceAt = down ? CDefine::f_mergeInterval : CDefine::f_brickFirstMoveSpeed;
    if (survivor) {
        // The bounce grows from the present scale, and the second tween returns to this remembered
        // one, so repeated merges do not leave the survivor larger.
        Vec3 s = survivor->transform.localScale;
        seq.Insert(bounceAt, tw::Scale(survivor, {s.x * CDefine::v2_bounceUpScale.x, s.y * CDefine::v2_bounceUpScale.y, 0},
                                       CDefine::f_brickMergeScaleUpSpeed));
        seq.Insert(0.287, tw::Scale(survivor, {s.x, s.y, 0}, CDefine::f_brickMergeScaleDownSpeed));
    }
    // At time zero, so the particles and the sound start before the bricks set off.
    seq.InsertCallback(0, [this] {
        if (GameObject* pe = particleEffect.get())
            if (auto* e = pe->GetComponent<MergeEffectManager>()) e->PlayMergeEffect(particlePlayDuration);
        if (AudioPlayer* a = AudioPlayer::Shared(ctx())) a->PlayInstance(merge_brick_sound_clip, 0.7f);
    });
    // The new number appears while the bricks are still moving; the board's cell receives it only
    // when the sequence completes.
    seq.InsertCallback(CDefine::f_brickFadeOutSpeed, [this, rec] { ValueChangeStep(rec); });
    if (GameObject* r1 = brickEffect01.get()) {
        Vec3 s = r1->transform.localScale;
        SpriteRenderer* sr = r1->GetComponent<SpriteRenderer>();
        // The ring's handle is copied into the callback, so it is looked up again when the time
        // comes and a ring that is gone is skipped.
        seq.InsertCallback(0.287, [h = brickEffect01] {
            if (GameObject* o = h.get())
                if (auto* r = o->GetComponent<SpriteRenderer>()) r->color = CDefine::colorAlphaOne;
        });
        seq.Insert(0.367, tw::Scale(r1, {s.x * CDefine::v2_bigScale.x, s.y * CDefine::v2_bigScale.y, 0}, CDefine::f_mergeEffectSpeed));
        if (sr) seq.Insert(0.367, tw::SpriteColor(sr, CDefine::colorAlphaZero, CDefine::f_alphaValueToZero));
    }
    if (GameObject* r2 = brickEffect02.get()) {
        Vec3 s = r2->transform.localScale;
        SpriteRenderer* sr = r2->GetComponent<SpriteRenderer>();
        // The second ring appears 0.08 s after the first and starts to grow 0.045 s after it, so
        // the two spread one behind the other.
        seq.InsertCallback(0.367, [h = brickEffect02] {
            if (GameObject* o = h.get())
                if (auto* r = o->GetComponent<SpriteRenderer>()) r->color = CDefine::colorAlphaOne;
        });
        seq.Insert(0.412, tw::Scale(r2, {s.x * CDefine::v2_smallScale.x, s.y * CDefine::v2_smallScale.y, 0}, CDefine::f_mergeEffectSpeed));
        if (sr) seq.Insert(0.412, tw::SpriteColor(sr, CDefine::colorAlphaZero, CDefine::f_alphaValueToZero));
    }
    // The timeline is 0.457 s long whatever effects exist.
    seq.InsertCallback(0.457, [] {});
    seq.SetEase(ease::OutCubic);
    // The board changes only now, once the sliding is over, and from here the chain goes on.
    seq.OnComplete([this, rec] { CompleteMerge(rec); });
}

void BrickManager::ValueChangeStep(const MergeRecord& rec) {
    Context& c = ctx();
    const bool down = rec.mergedWay == e_BrickDirection::Down;
    std::vector<GameObject*> consumed;
    if (down) consumed.push_back(rec.active.get());
    else for (auto& h : rec.partners) consumed.push_back(h.get());
    // The level text is hidden separately, as the fade in PlayMergeSequence covers just one sprite
    // of each consumed brick.
    for (GameObject* o : consumed)
        if (o)
            if (auto* bm = o->GetComponent<BrickManager>(); bm && bm->brickLevelTmp)
                bm->brickLevelTmp->color = CDefine::ReturnAlphaColor(0);
    GameObject* survivor = down ? (rec.partners.empty() ? nullptr : rec.partners[0].get()) : rec.active.get();
    BrickManager* sb = survivor ? survivor->GetComponent<BrickManager>() : nullptr;
    if (sb) {
        // This call also reports the merged value as a possible new highest brick.
        std::string text = ReturnIntToString(rec.i_mergeResultValue);
        if (sb->brickText) sb->brickText->text = text;
        if (sb->brickLevelTmp) sb->brickLevelTmp->text = std::to_string(rec.i_mergeResultLevelValue);
        sb->ShowLevelBadge(rec.i_mergeResultValue);
        if (sb->brickSpriteImage) sb->brickSpriteImage->sprite = StageDataManager::ReturnSpriteImage(c, rec.i_mergeResultValue);
    }
    int stage = StageDataManager::Data(c).i_currentStageDataNumber;
    c.prefs().SetInt(CDefine::ACHIEVEMENT_LV14_BUILDING_KEY + std::to_string(stage), rec.i_mergeResultLevelValue);
    CAchievementManager::AchieveData(c, CAchievementManager::e_Type::building, stage, rec.i_mergeResultLevelValue);
}

void BrickManager::ResetBrickEffect() {
    Context& c = ctx();
    for (Handle<GameObject>* h : {&brickEffect01, &brickEffect02}) {
        if (GameObject* o = h->get()) {
            // The sequence enlarged the rings, and the next merge scales from whatever size it
            // finds, so they go back to the pool at their normal size.
            o->transform.localScale = {1, 1, 0};
            ReturnToPool(c, o);
        }
    }
}

// Empties the cell of one consumed partner and lets the column above it drop. If the object is
// already gone, the cell and its stored value are left as they are.
void BrickManager::ClearConsumedCell(int p) {
    BoardState& b = Board();
    GameObject* o = Obj(b, p).get();
    if (!o) return;
    // Must come before MoveDownBrick, which counts empty cells to find the fall distance and would
    // otherwise miss this one.
    Cell(b, p) = 0;
    // Pooled bricks are used again, so this one must not keep its merging status.
    if (auto* bm = o->GetComponent<BrickManager>()) bm->e_myMovingStatus = e_BrickMoveStatus::CanMove;
    if (InGameManager* m = Manager()) m->RemoveMovingBrick();
    ReturnToPool(ctx(), o);
    MoveDownBrick(p);
    Obj(b, p).reset();
    CPrefs::SaveIndexValue(ctx(), p, "0");
}

void BrickManager::CompleteMerge(const MergeRecord& rec) {
    const auto& t = rec.targets;
    // Chooses the completion by the number of partners. One partner has its own method because a
    // Down merge survives in the partner's cell; with more, the survivor is in the active cell.
    switch (t.size()) {
        case 1: MergeAndDestroyBricksComplete(rec.mergedWay, rec.i_myBrickIndex, t[0], rec.i_mergeResultValue); break;
        case 2: MergeAndDestroyBricksComplete(rec.mergedWay, rec.i_myBrickIndex, t[0], t[1], rec.i_mergeResultValue); break;
        case 3:
            MergeAndDestroyBricksComplete(rec.mergedWay, rec.i_myBrickIndex, t[0], t[1], t[2], rec.i_mergeResultValue);
            break;
        case 4:
            MergeAndDestroyBricksComplete(rec.mergedWay, rec.i_myBrickIndex, t[0], t[1], t[2], t[3],
                                          rec.i_mergeResultValue);
            break;
        default: break;
    }
}

void BrickManager::MergeAndDestroyBricksComplete(e_BrickDirection way, int i, int t, int value) {
    Context& c = ctx();
    BoardState& b = Board();
    // The rings are returned first, before the rescan below can start another merge and overwrite
    // the two handles.
    ResetBrickEffect();
    ScoreManager::AddScore(c, value);
    InGameManager* m = Manager();
    const std::string text = std::to_string(value);
    if (way == e_BrickDirection::Down) {
        // The active brick slid down into the partner below, which survives.
        const int s = t;
        Cell(b, s) = value;
        CPrefs::SaveLastActionedPos(c, s);
        // Emptied before the fall is started, so that the bricks above count this cell as free.
        Cell(b, i) = 0;
        if (GameObject* gone = Obj(b, i).get()) {
            if (auto* bm = gone->GetComponent<BrickManager>()) bm->e_myMovingStatus = e_BrickMoveStatus::CanMove;
            // The survivor must be free again before it is scanned, or it would be refused as a
            // partner and the chain would end here.
            if (BrickManager* sb = BM(b, s)) sb->e_myMovingStatus = e_BrickMoveStatus::CanMove;
            if (m) m->RemoveMovingBrick();
            ReturnToPool(c, gone);
            // The argument is the emptied cell: for i = 12 the brick in cell 7 comes down.
            MoveDownBrick(i);
            Obj(b, i).reset();
            CPrefs::SaveIndexValue(c, s, text);
            CPrefs::SaveIndexValue(c, i, "0");
        }
        // The survivor may now equal another neighbour. This scan continues the chain from the
        // partner's cell.
        if (BrickManager* sb = BM(b, s)) sb->ScanBrickMatrixMerge(s);
        return;
    }
    // Left or Right: the partner slid sideways into the active brick.
    Cell(b, i) = value;
    BrickManager* sb = BM(b, i);
    if (sb) {
        sb->i_brickManagerIndex = i;
        sb->SetSortingOrders(i);
    }
    CPrefs::SaveLastActionedPos(c, i);
    Cell(b, t) = 0;
    if (GameObject* gone = Obj(b, t).get()) {
        if (auto* bm = gone->GetComponent<BrickManager>()) bm->e_myMovingStatus = e_BrickMoveStatus::CanMove;
        // Freed before the scan at the end, for the same reason as in a Down merge.
        if (sb) sb->e_myMovingStatus = e_BrickMoveStatus::CanMove;
        if (m) m->RemoveMovingBrick();
        ReturnToPool(c, gone);
        MoveDownBrick(t);
        Obj(b, t).reset();
        CPrefs::SaveIndexValue(c, i, text);
        CPrefs::SaveIndexValue(c, t, "0");
    }
    if (sb) sb->ScanBrickMatrixMerge(i);
}

void BrickManager::MergeAndDestroyBricksComplete(e_BrickDirection way, int i, int t1, int t2, int value) {
    CompleteWithPartners(way, i, {t1, t2}, value);
}

void BrickManager::MergeAndDestroyBricksComplete(e_BrickDirection way, int i, int t1, int t2, int t3, int value) {
    CompleteWithPartners(way, i, {t1, t2, t3}, value);
}

void BrickManager::MergeAndDestroyBricksComplete(e_BrickDirection way, int i, int t1, int t2, int t3, int t4,
                                                 int value) {
    CompleteWithPartners(way, i, {t1, t2, t3, t4}, value);
}

// The completion of a merge of two to four partners: the survivor is the
// active brick in cell i and every partner has slid into it.
void BrickManager::CompleteWithPartners(e_BrickDirection way, int i, const std::vector<int>& partners, int value) {
    Context& c = ctx();
    BoardState& b = Board();
    ResetBrickEffect();
    ScoreManager::AddScore(c, value);
    BrickManager* sb = BM(b, i);
    if (partners.size() == 4 && sb) sb->SetSortingOrders(i);
    // The survivor's value and status are set before the partners are cleared. Clearing the cell
    // below makes the survivor fall at once, and MoveDownBrick refuses an empty cell or a brick
    // that is not free.
    Cell(b, i) = value;
    if (sb) {
        sb->i_brickManagerIndex = i;
        sb->e_myMovingStatus = e_BrickMoveStatus::CanMove;
    }
    CPrefs::SaveLastActionedPos(c, i);
    CPrefs::SaveIndexValue(c, i, std::to_string(value));
    // Each partner's cell, each fall started right after its own cell empties.
    for (int p : partners) ClearConsumedCell(p);
    if (partners.size() == 2) {
        // If the cell below was a partner, the survivor now stands over a gap and is scanned after
        // landing. A repeated request does no harm, as a falling brick is refused.
        if (way == e_BrickDirection::LeftDown || way == e_BrickDirection::RightDown) {
            // The survivor has normally begun to fall already, when the cell below was cleared.
            MoveDownBrick(i + 5, 1);
        } else if (BrickManager* s = BM(b, i)) {
            s->ScanBrickMatrixMerge(i);
        }
    } else if (i < 25) {
        // No rescan: the survivor is scanned at the end of its fall, or by the global rescan.
        MoveDownBrick(i + 5);
    }
}

void BrickManager::ShowComboEffect(Vec2 /*p*/, int i) {
    Context& c = ctx();
    // The first merge of a chain shows no combo text.
    if (ScoreManager::Combo(c) <= 1) return;
    // Beside the survivor the text would hide its number or a neighbour's:
    // it goes to the launch row instead, on the survivor's side.
    InGameManager* m = Manager();
    if (!m) return;
    // The column over which the loaded brick waits, or -1 if there is none. Positions are floats,
    // so they are matched within 0.01 and not for equality.
    int hand = -1;
    if (m->b_loadedNewBrick && m->newBrick && m->newBrick->activeInHierarchy()) {
        const float hx = m->newBrick->position().x;
        for (size_t k = 0; k < m->v2_brickPositionTrf.size(); ++k)
            if (std::fabs(m->v2_brickPositionTrf[k].x - hx) < 0.01f) hand = static_cast<int>(k);
    }
    // The column comes from the cell: 17 % 5 = 2 puts the text on the side of column 2.
    const Vec2 at = ComboEfffectManager::ReturnComboTextPosition(m->v2_brickPositionTrf, i % 5, hand);
    CObjectPoolingManager* pool = CObjectPoolingManager::instance(c);
    GameObject* fx = pool ? pool->UseAPooledObject(CDefine::COMBO_EFFECT, {at.x, at.y, 0}, 0) : nullptr;
    if (!fx) return;
    comboEffect = Handle<GameObject>(fx);
    if (auto* ce = fx->GetComponent<ComboEfffectManager>()) ce->PlayComboEffect(at);
}

// ---------------------------------------------------------------- falls

void BrickManager::StartFall(int u, int n, bool trailingWait) {
    Context& c = ctx();
    BoardState& b = Board();
    BrickManager* bm = BM(b, u);
    InGameManager* m = Manager();
    if (!bm || !m) return;
    bm->e_myMovingStatus = e_BrickMoveStatus::WillMoveDown;
    m->AddMovingBrick();
    const int t = u + 5 * n;
    GameObject* o = bm->gameObject();
    TweenHandle seq = c.tweens.NewSequence(gameObject());
    seq.AppendInterval(CDefine::f_mergeInterval)
        .Append(tw::MoveY(o, m->CellPosition(t).y, CDefine::f_brickMoveMergeSpeed * n));
    // Bricks that follow land a little later than the one leading them. With 12 falling to 17 and
    // 7 to 12, cell 12 must be handed on before the follower writes its own value there.
    if (trailingWait) seq.AppendInterval(CDefine::f_mergeInterval);
    seq.SetEase(ease::OutCubic).OnComplete([this, u, t, n] { MoveDownBrickCompelte(u, t, n); });
}

// Takes the cell that has become empty and drops the brick directly above it, then the stack
// resting on that brick.
void BrickManager::MoveDownBrick(int e) {
    BoardState& b = Board();
    // Nothing falls out of row 0.
    const int u = e - 5;
    if (u < 5) return;
    if (Cell(b, u) == 0) return;
    // The fall distance: the empty cells below, counted now.
    int n = 0;
    // Counts every gap in the column, including those under bricks that will fall themselves. With
    // 12 and 22 empty, the brick in 17 falls one row to 22 and the one in 7 falls two rows to 17.
    for (int k = u + 5; k < CDefine::i_sizeOfDefaultList; k += 5)
        if (Cell(b, k) == 0) ++n;
    if (n == 0) return;
    BrickManager* bm = BM(b, u);
    // A brick that is already falling or merging is not started a second time.
    if (!bm || bm->e_myMovingStatus != e_BrickMoveStatus::CanMove) return;
    StartFall(u, n, false);
    // The bricks stacked on it follow.
    MoveDownBrick(u, n);
}

// Lets the stack above cell m fall by the same n rows, from the bottom up. With m = 17 and n = 1,
// the bricks in 12 and then 7 come down. It stops at an empty cell, at row 0 or at a busy brick,
// so the bricks beyond that point wait for a later call.
void BrickManager::MoveDownBrick(int m, int n) {
    BoardState& b = Board();
    for (;;) {
        const int u = m - 5;
        if (n <= 0 || u < 5 || Cell(b, u) == 0) return;
        BrickManager* bm = BM(b, u);
        if (!bm || bm->e_myMovingStatus != e_BrickMoveStatus::CanMove) return;
        StartFall(u, n, true);
        m = u;
    }
}

// Ends a fall: value, object, index and stored state move together from the old cell to the new
// one, and the brick is scanned there.
void BrickManager::MoveDownBrickCompelte(int from, int to, int) {
    Context& c = ctx();
    BoardState& b = Board();
    // Both cells are looked up because the object is still registered in the old one at this
    // point; freeing it is what lets the scan below use it.
    if (BrickManager* bm = BM(b, from)) bm->e_myMovingStatus = e_BrickMoveStatus::CanMove;
    if (BrickManager* bm = BM(b, to)) bm->e_myMovingStatus = e_BrickMoveStatus::CanMove;
    // Emptied while it fell: nothing moves.
    if (Cell(b, from) == 0) return;
    // Read on landing and not at the start, so a value changed during the fall is carried along.
    const int value = Cell(b, from);
    Cell(b, to) = value;
    Cell(b, from) = 0;
    Obj(b, to) = Obj(b, from);
    Obj(b, from).reset();
    BrickManager* moved = BM(b, to);
    if (moved) {
        // RemoveBrickWithIndex and UpgradeBrickWithIndex find their cell through this index, so it
        // has to follow the brick.
        moved->i_brickManagerIndex = to;
        moved->SetSortingOrders(to);
    }
    CPrefs::SaveIndexValue(c, to, std::to_string(value));
    CPrefs::SaveIndexValue(c, from, "0");
    CPrefs::SaveLastActionedPos(c, to);
    // Comes last, since the scan reads the lists updated above and may start the next merge or
    // fall at once.
    if (moved) moved->ScanBrickMatrixMerge(to);
}

// The brick gives itself back to the pool only after the wait, once the fall above it has been
// started.
RoutineHandle BrickManager::MoveDownBrickWithDelay(int e, float delayTime) {
    return StartRoutine(Routine().Wait(delayTime).Then([this, e] {
        MoveDownBrick(e);
        ReturnToPool(ctx(), gameObject());
    }),
                        "MoveDownBrickWithDelay");
}

// Takes this brick off the board. The cell is emptied and stored at once, while the object stays
// out of the pool, with its picture hidden, until the delayed fall.
void BrickManager::RemoveBrickWithIndex() {
    Context& c = ctx();
    BoardState& b = Board();
    const int cell = i_brickManagerIndex;
    if (brickSpriteImage) brickSpriteImage->color = CDefine::ReturnAlphaColor(0);
    // Cleared before the wait, so a scan made in the meantime already sees the cell as empty.
    Cell(b, cell) = 0;
    Obj(b, cell).reset();
    CPrefs::SaveLastActionedPos(c, cell);
    CPrefs::SaveIndexValue(c, cell, "0");
    MoveDownBrickWithDelay(cell, CDefine::f_broomItemUseInterval);
}

// Doubles this brick in place, so an 8 becomes 16, and redraws its number, level and picture to
// match.
void BrickManager::UpgradeBrickWithIndex() {
    Context& c = ctx();
    BoardState& b = Board();
    const int cell = i_brickManagerIndex;
    const int value = Cell(b, cell) * 2;
    Cell(b, cell) = value;
    if (brickText) brickText->text = ReturnIntToString(value);
    if (brickLevelTmp) brickLevelTmp->text = std::to_string(CDefine::ReturnBrickLevelInt(value));
    ShowLevelBadge(value);
    if (brickSpriteImage) brickSpriteImage->sprite = StageDataManager::ReturnSpriteImage(c, value);
    // The spent item and the upgraded cell reach the store in the same
    // frame, so a game closed at any moment keeps both or neither.
    CPrefs::SaveIndexValue(c, cell, std::to_string(value));
    CPrefs::SaveLastActionedPos(c, cell);
    // The new value may equal a neighbour's, so the cell is scanned after the item's interval,
    // which can start a merge.
    SetupBrickMatrixMergeWithDealy(cell, CDefine::f_magicItemUseInterval);
}

}  // namespace cb
