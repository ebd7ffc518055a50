// The daily bonus, the gift, the three offers, the preview reveal's countdown
// and the airship, driven through the driver's commands and its session clock.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/menu/DailyBonusPopupManager.h"
#include "game/menu/GetGiftPopupManager.h"
#include "game/menu/MenuController.h"
#include "game/shell/ReadModel.h"
#include "game_lines.h"

namespace cb::test {
namespace {

// Checks that rewards fall due on time, are drawn within range, and reach the store together with
// their claim, so that a kill neither loses nor repeats them, and that the reveal's countdown and
// the airship keep their timing. Most tests lay in a saved game, set or forget stored keys, boot,
// and then compare the popups, the printed driver lines and the stored values. The order matters:
// keys laid in by hand must be there before the boot that reads them, and a count to compare with
// is read before the claim that changes it. Small helpers open a popup the way a player does and
// return what it drew.
MenuController& Menu(Game& g) { return *g.manager().menuController; }
bool IsOpen(Game& g, const char* popup) { return Menu(g).IsOpen(popup); }
// Reads through the running game's prefs, while StoredInt is what the tests ask after a kill.
// Comparing both shows that a grant is in the store and also comes back on the next start.
int Count(Game& g, const char* key) { return g.ctx().prefs().GetInt(key, 0); }
// The stored count of item 1 (undo), 2 (remove) or 3 (upgrade).
const char* ItemKey(int item) {
    // Anything but 1 or 2 falls through to the upgrade key, so a test that must notice a bad draw
    // checks that the item is 1 to 3 before it asks for the key.
    return item == 1 ? CDefine::UNDO_ITEM_KEY : item == 2 ? CDefine::REMOVE_ITEM_KEY : CDefine::UPGRADE_ITEM_KEY;
}

// Also the time the session clock shows before a test moves it, so a claim stored with this text
// counts as made just now.
const char* const kToday = "2026/01/01 12:00:00";

// ------------------------------------------------------------------ daily bonus

struct DueCase {
    const char* what;
    // False removes the stored claim altogether, and launchTime is then not used.
    bool stored;
    const char* launchTime;  // the stored time of the last claim
    const char* clock;       // the clock when the game starts
    bool due;
};

// The boundary is worked out from noon: 85200 s is 23 h 40 min, so a claim at 12:00:00 on January
// 1 falls due at 11:40:00 on January 2. A missing or unreadable claim counts as due at once, so
// damaged data cannot lock the player out of the bonus.
TEST(DailyBonus, IsDueFrom85200SecondsAfterTheLastClaimAndWithNoReadableClaim) {
    const DueCase cases[] = {
        {"one second before", true, kToday, "2026/01/02 11:39:59", false},
        {"at the boundary", true, kToday, "2026/01/02 11:40:00", true},
        {"one second after", true, kToday, "2026/01/02 11:40:01", true},
        {"fresh install", false, "", kToday, true},
        {"garbage", true, "soon", kToday, true},
        {"no such day", true, "2026/02/30 10:00:00", "2026/03/05 10:00:00", true},
        {"a blank too many", true, "2026/01/01  12:00:00", "2026/01/05 12:00:00", true},
        {"years later", true, kToday, "2036/06/01 08:00:00", true},
    };
    for (const DueCase& c : cases) {
        SCOPED_TRACE(c.what);
        Game g;
        g.LayIn(QuietGame());
        if (c.stored) g.StoreString(CDefine::LAUNCH_TIME, c.launchTime);
        else g.Forget(CDefine::LAUNCH_TIME);
        // The clock stands still through the logo scenes, so the game starts at `clock`.
        Say(g, std::string("clock hold\nclock set ") + c.clock + "\nboot\n");
        // With the clock held, these frames let the game open the popup without moving the time
        // past the second under test.
        g.Frames(2);
        EXPECT_EQ(IsOpen(g, CDefine::DAILY_BONUS_POPUP), c.due);
    }
}

// The clock is held during the boot so that play begins two seconds short of the due time,
// whatever the logo scenes take. The popup must then open by itself during play, without a
// restart.
TEST(DailyBonus, OpensDuringPlayTheMomentItFallsDue) {
    Game g;
    g.LayIn(QuietGame());
    Say(g, "clock hold\nclock set 2026/01/02 11:39:58\nboot\nclock run\n");
    g.Frames(2);
    ASSERT_FALSE(IsOpen(g, CDefine::DAILY_BONUS_POPUP));
    // Due 85200 s after the claim: one frame after the clock reaches it.
    const int frames = g.RunUntil([&] { return IsOpen(g, CDefine::DAILY_BONUS_POPUP); }, 600);
    ASSERT_GT(frames, 0);
    EXPECT_EQ(Line(g, "print clock"), "clock 2026/01/02 11:40:00");
}

// A claim dated in the future would hold back the bonus until that date. The game replaces it with
// the present time at the start, and the normal wait runs from there.
TEST(DailyBonus, ClockSetBackYearsCountsFromNowInsteadOfWaitingForTheFuture) {
    Game g;
    g.LayIn(QuietGame());
    g.StoreString(CDefine::LAUNCH_TIME, "2031/05/05 05:05:05");
    Say(g, "clock hold\nboot\nclock run\n");
    g.Frames(2);
    EXPECT_FALSE(IsOpen(g, CDefine::DAILY_BONUS_POPUP));
    EXPECT_EQ(g.StoredString(CDefine::LAUNCH_TIME), kToday);
    // Half a second short: 85199 s plus the 0.5 s tick and two earlier frames is about 85199.5 s
    // since the new claim time. The next tick of 1.5 s carries it past 85200.
    Say(g, "clock add 85199\ntick 0.5\n");
    EXPECT_FALSE(IsOpen(g, CDefine::DAILY_BONUS_POPUP));
    Say(g, "tick 1.5\n");
    EXPECT_TRUE(IsOpen(g, CDefine::DAILY_BONUS_POPUP));
}

// The drawn item and quantity as the popup shows them.
struct Drawn {
    int item = 0, count = 0;
    std::string text;
};
Drawn ShownBonus(Game& g) {
    Drawn d;
    // The default of -1 is also the value a claim leaves behind, meaning that no draw is kept. A
    // missing key therefore fails the callers' check for an item of 1 to 3.
    d.item = g.ctx().prefs().GetInt(CDefine::DAILY_BONUS_NAME, -1);
    d.count = g.ctx().prefs().GetInt(CDefine::DAILY_BONUS_VALUE, 0);
    d.text = Line(g, "print text Daily_Bonus/Description Text");
    return d;
}

// The draw is stored when the popup opens, so a player cannot kill the game to draw again for
// something better. The claim then clears the draw and stores its time, which keeps the popup shut
// on the next start.
TEST(DailyBonus, ADrawnBonusSurvivesAKillAndIsGrantedOnceWhenClaimed) {
    for (uint64_t seed : {3u, 8u, 21u}) {
        SCOPED_TRACE(seed);
        Game g(seed);
        g.LayIn(QuietGame());
        g.Forget(CDefine::LAUNCH_TIME);
        Say(g, "boot\ntick 0.1\n");
        ASSERT_TRUE(IsOpen(g, CDefine::DAILY_BONUS_POPUP));
        const Drawn first = ShownBonus(g);
        ASSERT_GE(first.item, 1);
        ASSERT_LE(first.item, 3);
        const char* key = ItemKey(first.item);
        // Read after the draw, because only then is it known which item's count will grow, and
        // before the claim, so that the difference is the grant alone.
        const int before = g.StoredInt(key);

        // Killed with the popup open, twice: the same bonus every time.
        for (int k = 0; k < 2; ++k) {
            Say(g, "kill\nboot\ntick 0.1\n");
            ASSERT_TRUE(IsOpen(g, CDefine::DAILY_BONUS_POPUP));
            const Drawn again = ShownBonus(g);
            EXPECT_EQ(again.item, first.item);
            EXPECT_EQ(again.count, first.count);
            EXPECT_EQ(again.text, first.text);
        }

        // The claim and its grant reach the store in the frame of the press;
        // a kill right after neither loses nor repeats it.
        Say(g, "click Daily_Bonus/Confirm Button\nkill\n");
        EXPECT_EQ(g.StoredInt(key), before + first.count);
        EXPECT_EQ(g.StoredInt(CDefine::DAILY_BONUS_NAME, 0), -1);
        // Read while the game is down, so it is the time the claim itself stored and not one
        // written by the next boot.
        const std::string claimed = g.StoredString(CDefine::LAUNCH_TIME);
        Say(g, "boot\ntick 0.5\n");
        EXPECT_FALSE(IsOpen(g, CDefine::DAILY_BONUS_POPUP));
        EXPECT_EQ(g.StoredInt(key), before + first.count);
        // The claim's time reads back as the clock's own text.
        LocalDateTime t;
        // A time that did not read back would count as no claim at all, and the bonus would be due
        // again on every start.
        EXPECT_TRUE(ParseDateTime(claimed, t)) << claimed;
    }
}

struct WordingCase {
    const char* lang;
    const char* text;  // two of the upgrade item
};

TEST(DailyBonus, TheDescriptionPutsItemAndQuantityInEachLanguagesOrder) {
    const WordingCase cases[] = {
        {"English", "You got ×2 Upgrade"},
        {"Korean", "업그레이드 2개를 받았어요!"},
        {"Japanese", "アップグレード2個ゲット！"},
    };
    for (const WordingCase& c : cases) {
        SCOPED_TRACE(c.lang);
        Sim::Options o = Game::MakeOptions(1, "");
        o.lang = c.lang;
        Game g(o);
        g.LayIn(QuietGame());
        // A valid draw laid in before the boot is shown as it stands, so the text can be compared
        // word for word without depending on the random draw.
        g.StoreInt(CDefine::DAILY_BONUS_NAME, 3);
        g.StoreInt(CDefine::DAILY_BONUS_VALUE, 2);
        g.Forget(CDefine::LAUNCH_TIME);
        Say(g, "boot\ntick 0.1\n");
        EXPECT_EQ(Line(g, "print text Daily_Bonus/Description Text"),
                  std::string("text Daily_Bonus/Description Text|") + c.text);
    }
}

struct StoredDrawCase {
    const char* what;
    PrefValue name, value;
};

// Each case damages one half of the pair and leaves the other valid, so both the item and the
// quantity are shown to be checked. Numbers stored as text count as damage too: "2" would be a
// valid item if it were converted.
TEST(DailyBonus, AStoredDrawThatIsNoItemIsDrawnAnewAndWritesNoStrayKey) {
    const StoredDrawCase cases[] = {
        {"item 0", PrefValue::Int(0), PrefValue::Int(2)},
        {"item 4", PrefValue::Int(4), PrefValue::Int(2)},
        {"item far out", PrefValue::Int(INT_MIN), PrefValue::Int(2)},
        {"item as text", PrefValue::String("2"), PrefValue::Int(2)},
        {"quantity far out", PrefValue::Int(2), PrefValue::Int(INT_MAX)},
        {"quantity as text", PrefValue::Int(2), PrefValue::String("three")},
    };
    for (const StoredDrawCase& c : cases) {
        SCOPED_TRACE(c.what);
        Game g;
        g.LayIn(QuietGame());
        g.Forget(CDefine::LAUNCH_TIME);
        g.Store(CDefine::DAILY_BONUS_NAME, c.name);
        g.Store(CDefine::DAILY_BONUS_VALUE, c.value);
        const auto countsBefore = g.Stored();
        Say(g, "boot\ntick 0.1\n");
        ASSERT_TRUE(IsOpen(g, CDefine::DAILY_BONUS_POPUP));
        const Drawn d = ShownBonus(g);
        EXPECT_GE(d.item, 1);
        EXPECT_LE(d.item, 3);
        // The component's own quantity is checked, since that is what the popup holds for the
        // claim, besides the item read back from the prefs.
        auto* bonus = Menu(g).FindPopup(CDefine::DAILY_BONUS_POPUP)->GetComponent<DailyBonusPopupManager>();
        EXPECT_GE(bonus->i_itemCount, 1);
        EXPECT_LE(bonus->i_itemCount, 3);
        Say(g, "click Daily_Bonus/Confirm Button\ntick 0.1\n");
        // Claiming with a bad item must not create a count under a key that belongs to no item, so
        // the whole store is searched after the press.
        for (auto& [k, v] : g.Stored()) EXPECT_NE(k, "Error Occured");
        EXPECT_FALSE(g.ctx().log.Warnings().empty()) << "the damage is logged";
    }
}

TEST(DailyBonus, ClockJumpsOfYearsGrantOneBonusAndNeverBlockItForGood) {
    Game g;
    g.LayIn(QuietGame());
    Say(g, "boot\ntick 0.1\n");
    ASSERT_FALSE(IsOpen(g, CDefine::DAILY_BONUS_POPUP));
    // Ten years forward: one bonus, and once claimed no other.
    Say(g, "clock add 315360000\ntick 0.1\n");
    ASSERT_TRUE(IsOpen(g, CDefine::DAILY_BONUS_POPUP));
    // Holds the sum of all three item counts, not undo's alone. The drawn item is random, but
    // whichever it is, the sum must grow by its quantity of 1 to 3.
    const int undo = Count(g, CDefine::UNDO_ITEM_KEY) + Count(g, CDefine::REMOVE_ITEM_KEY) + Count(g, CDefine::UPGRADE_ITEM_KEY);
    Say(g, "click Daily_Bonus/Confirm Button\ntick 2\n");
    EXPECT_FALSE(IsOpen(g, CDefine::DAILY_BONUS_POPUP));
    const int after = Count(g, CDefine::UNDO_ITEM_KEY) + Count(g, CDefine::REMOVE_ITEM_KEY) + Count(g, CDefine::UPGRADE_ITEM_KEY);
    EXPECT_GE(after - undo, 1);
    EXPECT_LE(after - undo, 3);
    // Then twenty years back: nothing now, the next one a day from now.
    Say(g, "clock add -630720000\ntick 1\n");
    EXPECT_FALSE(IsOpen(g, CDefine::DAILY_BONUS_POPUP));
    Say(g, "clock add 85200\ntick 0.1\n");
    EXPECT_TRUE(IsOpen(g, CDefine::DAILY_BONUS_POPUP));
}

// ------------------------------------------------------------------ chances

struct ChanceCase {
    float r;
    int bonus, gift;
};

TEST(Chances, TheQuantityThresholdsBelongToTheHigherQuantity) {
    const ChanceCase cases[] = {
        {0.0f, 1, 1}, {0.5999f, 1, 1}, {0.6f, 1, 2},  {0.6999f, 1, 2},
        {0.7f, 2, 2}, {0.8999f, 2, 2}, {0.9f, 3, 3},  {1.0f, 3, 3},
    };
    for (const ChanceCase& c : cases) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(DailyBonusPopupManager::ReturnProbability(c.r), c.bonus);
        EXPECT_EQ(GetGiftPopupManager::ReturnProbability(c.r), c.gift);
    }
}

// Opens both popups 3000 times with a fixed seed. A share near one third has a standard deviation
// of about 0.9 points over that many draws, so the margin of 3 points is wide enough for chance
// yet still tells 60, 70 and 30 percent apart.
TEST(Chances, ManySeededDrawsHitEachItemAndQuantityAtItsRate) {
    constexpr int kDraws = 3000;
    Game g(17);
    ASSERT_TRUE(g.Open(QuietGame()));
    MenuController& m = Menu(g);
    int bonusItems[4] = {}, bonusCounts[4] = {}, giftItems[4] = {}, giftCounts[4] = {};
    for (int k = 0; k < kDraws; ++k) {
        // Without this the popup would show the draw it had kept, and all rounds would count the
        // same bonus. The popup is hidden, not claimed, so nothing else clears it.
        g.ctx().prefs().SetInt(CDefine::DAILY_BONUS_NAME, -1);
        m.ShowPopup(CDefine::DAILY_BONUS_POPUP);
        auto* b = m.FindPopup(CDefine::DAILY_BONUS_POPUP)->GetComponent<DailyBonusPopupManager>();
        ++bonusItems[b->i_itemNumber];
        ++bonusCounts[b->i_itemCount];
        m.HideMyPopup(CDefine::DAILY_BONUS_POPUP);
        m.ShowPopup(CDefine::GIFT_POPUP);
        auto* gift = m.FindPopup(CDefine::GIFT_POPUP)->GetComponent<GetGiftPopupManager>();
        ++giftItems[gift->i_itemNumber];
        ++giftCounts[gift->i_itemCount];
        m.HideMyPopup(CDefine::GIFT_POPUP);
    }
    auto pct = [](int n) { return 100.0 * n / kDraws; };
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(pct(bonusItems[i]), 100.0 / 3, 3) << "bonus item " << i;
        EXPECT_NEAR(pct(giftItems[i]), 100.0 / 3, 3) << "gift item " << i;
    }
    // Slot 0 exists so that the item number can be the index. An item numbered 0 would land there
    // unnoticed by the loop above.
    EXPECT_EQ(bonusItems[0] + giftItems[0], 0);
    const double bonus[] = {0, 70, 20, 10}, gift[] = {0, 60, 30, 10};
    for (int q = 1; q <= 3; ++q) {
        EXPECT_NEAR(pct(bonusCounts[q]), bonus[q], 3) << "bonus quantity " << q;
        EXPECT_NEAR(pct(giftCounts[q]), gift[q], 3) << "gift quantity " << q;
    }
}

// The draw is laid in as three of item 2, so the grant goes to the count that stands at INT_MAX -
// 1. Plain 32-bit addition would pass the top by two and come out negative.
TEST(Grant, ItemCountsSaturateInsteadOfWrapping) {
    Game g;
    g.LayIn(QuietGame());
    g.StoreInt(CDefine::REMOVE_ITEM_KEY, INT_MAX - 1);
    g.StoreInt(CDefine::DAILY_BONUS_NAME, 2);
    g.StoreInt(CDefine::DAILY_BONUS_VALUE, 3);
    g.Forget(CDefine::LAUNCH_TIME);
    Say(g, "boot\ntick 0.1\nclick Daily_Bonus/Confirm Button\ntick 0.1\n");
    const int after = g.StoredInt(CDefine::REMOVE_ITEM_KEY);
    EXPECT_GT(after, 0) << "wrapped";
    // No exact ceiling is demanded. A cap is allowed, but it must leave the player with at least
    // 999.
    EXPECT_GE(after, 999);
}

// ------------------------------------------------------------------ offers

// Screen pixels of the airship now.
Vec2 AirshipScreen(Game& g) {
    ReadModel rm(g.ctx());
    return rm.ScreenPosition(rm.Find(CDefine::TAG_ZEPPELIN, false));
}
void Tap(Game& g, Vec2 p) {
    g.Press(p);
    g.Release(p);
}

// Follows the reward through two popups: the tap opens the offer, and yes closes it, opens the
// gift and puts the airship back at its starting point. The item is drawn when the gift opens, so
// it can be read before the claim.
TEST(Offers, TheAirshipsGiftSendsItHomeAndGrantsTheDrawnItemOnClaim) {
    Game g(5);
    ASSERT_TRUE(g.Open(QuietGame()));
    ASSERT_EQ(Say(g, "wait airship moving 120\n").substr(0, 6), "waited");
    // The airship starts at x 4 and flies a third of a unit a second, so after 8 s it is near x
    // 1.3.
    Say(g, "tick 8\n");  // right of the centre, clear of the reveal button
    Tap(g, AirshipScreen(g));
    ASSERT_TRUE(IsOpen(g, CDefine::ZEPPELIN_POPUP));
    Say(g, "click ZeppelinPopup/Yes Button\n");
    EXPECT_TRUE(IsOpen(g, CDefine::GIFT_POPUP));
    EXPECT_FALSE(IsOpen(g, CDefine::ZEPPELIN_POPUP));
    EXPECT_EQ(Line(g, "print airship"), "airship 4.0 3.2 still");
    auto* gift = Menu(g).FindPopup(CDefine::GIFT_POPUP)->GetComponent<GetGiftPopupManager>();
    const char* key = ItemKey(gift->i_itemNumber);
    const int before = Count(g, key), q = gift->i_itemCount;
    // Two presses in a row grant once.
    Say(g, "click Get_Gifts/Confirm Button\n");
    // Calls the popup's yes action directly, since the first press has already closed the popup.
    // The count must not move a second time.
    Menu(g).PopupYesButtonAction(CDefine::GIFT_POPUP);
    EXPECT_EQ(g.StoredInt(key), before + q);
    EXPECT_FALSE(IsOpen(g, CDefine::GIFT_POPUP));
}

// Sets up a city that has been played before but has no game in progress, which brings up the
// offer. Accepting must change the brick in hand, its level label and the stored preview together,
// or an undo or a restart would bring back another brick.
TEST(Offers, TheHeadStartPutsA256InHandThatLandsAndComesBackOnUndo) {
    Game g;
    SavedGame fresh;
    g.LayIn(fresh);
    g.StoreInt(CDefine::GAME_PLAYING_STATUS_KEY, 0);
    g.StoreInt("0_" + std::string(CDefine::STAGE_LAUNCH_COUNTER_KEY), 3);  // games played in this city
    g.Boot();
    ASSERT_GT(g.RunUntil([&] { return IsOpen(g, CDefine::AD_WITH256_BUILDING_POPUP); }, 60), 0);
    Say(g, "click Ads_256_Building/Yes Button\n");
    ASSERT_TRUE(g.Settle());
    EXPECT_EQ(g.Hand(), "256");
    // The label shows the power of two: 256 is 2 to the 8th.
    EXPECT_EQ(g.manager().newBrickManager->brickLevelTmp->text, "8");
    EXPECT_EQ(g.StoredString(CDefine::PREVIEW_KEYS(0)), "256");
    g.Drop(0);
    ASSERT_TRUE(g.Settle());
    // Cells are numbered row by row with five to a row, so 25 is row 5, column 0: the bottom cell
    // of the column the brick was dropped in.
    EXPECT_EQ(g.Values()[25], 256);
    // Undo the first drop: the board is empty again and the 256 is back in hand.
    g.manager().LoadLastBricksMatrix();
    g.manager().RewindPreviewValueOfBricks();
    g.Frames(1);
    EXPECT_EQ(g.Values()[25], 0);
    EXPECT_EQ(g.Hand(), "256");
    EXPECT_EQ(g.StoredString(CDefine::PREVIEW_KEYS(0)), "256");
}

// ------------------------------------------------------------------ a crash after a claim

int StoredItems(Game& g) {
    return g.StoredInt(CDefine::UNDO_ITEM_KEY) + g.StoredInt(CDefine::REMOVE_ITEM_KEY) +
           g.StoredInt(CDefine::UPGRADE_ITEM_KEY);
}

// The item and quantity an open reward popup has drawn.
struct Reward {
    int item = 0, count = 0;
};

// The gift as a player earns it: the airship tapped while it crosses, its offer answered yes.
Reward EarnGift(Game& g) {
    EXPECT_EQ(Say(g, "wait airship moving 120\n").substr(0, 6), "waited");
    Say(g, "tick 8\n");  // right of the centre, clear of the reveal button
    Tap(g, AirshipScreen(g));
    Say(g, "click ZeppelinPopup/Yes Button\n");
    GameObject* p = Menu(g).FindPopup(CDefine::GIFT_POPUP);
    // The popup object can exist while closed, so being found is not enough; it must also be
    // active before its draw counts.
    auto* gift = p && p->activeSelf() ? p->GetComponent<GetGiftPopupManager>() : nullptr;
    EXPECT_NE(gift, nullptr) << "no gift opened";
    return gift ? Reward{gift->i_itemNumber, gift->i_itemCount} : Reward{};
}
// The daily bonus as a fresh install opens it.
Reward OpenBonus(Game& g) {
    g.Forget(CDefine::LAUNCH_TIME);
    Say(g, "boot\ntick 0.1\n");
    GameObject* p = Menu(g).FindPopup(CDefine::DAILY_BONUS_POPUP);
    auto* bonus = p && p->activeSelf() ? p->GetComponent<DailyBonusPopupManager>() : nullptr;
    EXPECT_NE(bonus, nullptr) << "no daily bonus opened";
    return bonus ? Reward{bonus->i_itemNumber, bonus->i_itemCount} : Reward{};
}

struct ClaimCrashCase {
    const char* what;
    const char* popup;
    const char* beforeKill;  // driver lines between the claim and the crash
};

// A claim reaches the store with the items it gives, in the frame of the
// press: a crash at once or a frame later keeps the grant, and the next
// start neither offers the reward again nor grants it twice. (The daily
// bonus killed on the claim's own frame is above, with the kept draw.)
TEST(Grant, AClaimedRewardSurvivesACrashOnItsFrameOrTheNextAndIsGrantedOnce) {
    const ClaimCrashCase cases[] = {
        {"gift, killed on the claim's frame", CDefine::GIFT_POPUP, ""},
        {"gift, killed a frame later", CDefine::GIFT_POPUP, "tick 0.02\n"},
        {"daily bonus, killed a frame later", CDefine::DAILY_BONUS_POPUP, "tick 0.02\n"},
    };
    for (const ClaimCrashCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Compared as a std::string so that the texts are compared and not the two pointers.
        const bool gift = std::string(c.popup) == CDefine::GIFT_POPUP;
        Game g(5);
        if (gift) {
            ASSERT_TRUE(g.Open(QuietGame()));
        } else {
            g.LayIn(QuietGame());
        }
        const Reward r = gift ? EarnGift(g) : OpenBonus(g);
        ASSERT_GE(r.item, 1);
        ASSERT_LE(r.item, 3);
        ASSERT_GE(r.count, 1);
        // Taken after the draw and before the claim; the gift's way through the airship and the
        // popups is therefore not part of the difference.
        const int before = g.StoredInt(ItemKey(r.item)), all = StoredItems(g);

        Say(g, std::string("click ") + c.popup + "/Confirm Button\n" + c.beforeKill + "kill\n");
        EXPECT_EQ(g.StoredInt(ItemKey(r.item)), before + r.count);
        EXPECT_EQ(StoredItems(g), all + r.count) << "only the drawn item grows";
        // Only the daily bonus keeps its draw and its claim time in the store, so only there can
        // both be checked after the kill.
        if (!gift) {
            EXPECT_EQ(g.StoredInt(CDefine::DAILY_BONUS_NAME, 0), -1);
            EXPECT_NE(g.StoredString(CDefine::LAUNCH_TIME), "");
        }

        Say(g, "boot\ntick 1\n");
        EXPECT_FALSE(IsOpen(g, c.popup)) << "offered again";
        // The offer that led to the gift must not come back either, or answering it again would
        // give a second gift.
        EXPECT_FALSE(IsOpen(g, CDefine::ZEPPELIN_POPUP));
        EXPECT_EQ(Count(g, ItemKey(r.item)), before + r.count);
        EXPECT_EQ(StoredItems(g), all + r.count);
    }
}

// ------------------------------------------------------------------ preview reveal

struct TimeTextCase {
    float t;
    const char* text;
};

// The minus sign is fixed text in front of the time, as 0 still reads "-0:0". For 125 the minutes
// are 2 and the rest 5, written "-2:5" without a leading zero.
TEST(Reveal, TheCountdownReadsMinutesAndUnpaddedSeconds) {
    const TimeTextCase cases[] = {{180, "-3:0"}, {179, "-2:59"}, {125, "-2:5"}, {60, "-1:0"},
                                  {59, "-0:59"}, {1, "-0:1"},     {0, "-0:0"}};
    for (const TimeTextCase& c : cases) EXPECT_EQ(MenuController::ReturnRemainedTimeText(c.t), c.text) << c.t;
}

std::string Countdown(Game& g) { return Line(g, "print text AdRemainedTimerText"); }

// Follows one reveal from the offer to its end. While it runs the button is off and the previews
// are visible; at zero the text is empty rather than "-0:0" and the button comes back on.
TEST(Reveal, AcceptingStoresTheRevealAtOnceAndCountsDownOnceASecond) {
    Game g;
    ASSERT_TRUE(g.Open(QuietGame()));
    EXPECT_EQ(Line(g, "print button PreviewButton"), "button PreviewButton|on");
    EXPECT_EQ(Line(g, "print alpha Preview0"), "alpha Preview0|0.00");
    Say(g, "click PreviewButton\n");
    ASSERT_TRUE(IsOpen(g, CDefine::PREVIEWAD_POPUP));
    Say(g, "click Ads_for_Preview/Yes Button\n");
    EXPECT_EQ(Countdown(g), "text AdRemainedTimerText|-3:0");
    EXPECT_EQ(g.StoredInt(CDefine::PREV_TIMER_KEY), 180);
    EXPECT_EQ(Line(g, "print button PreviewButton"), "button PreviewButton|off");
    EXPECT_EQ(Line(g, "print alpha Preview0"), "alpha Preview0|1.00");
    // Asked for again while it runs: still one countdown.
    Menu(g).ShowVideoAdsToSeeNextBrick();
    // Slightly more than a second, so the step has surely been taken; the 179 s that follow then
    // cover the rest of the 180.
    Say(g, "tick 1.02\n");
    EXPECT_EQ(Countdown(g), "text AdRemainedTimerText|-2:59");
    EXPECT_EQ(g.StoredInt(CDefine::PREV_TIMER_KEY), 179);
    Say(g, "tick 179\n");
    EXPECT_EQ(g.StoredInt(CDefine::PREV_TIMER_KEY), 0);
    EXPECT_EQ(Countdown(g), "text AdRemainedTimerText|");
    EXPECT_EQ(Line(g, "print button PreviewButton"), "button PreviewButton|on");
}

// Uses a stored reveal of 150 s to show that a start resumes it. Behind the settings popup 30 s
// pass without a step, and after closing it the count goes on from 140 to 139.
TEST(Reveal, TheCountdownStandsStillBehindAPopupAndGoesOnAfterARestart) {
    Game g;
    g.LayIn(QuietGame());
    g.StoreInt(CDefine::PREV_TIMER_KEY, 150);
    Say(g, "boot\n");
    EXPECT_EQ(Countdown(g), "text AdRemainedTimerText|-2:30");
    EXPECT_EQ(Line(g, "print button PreviewButton"), "button PreviewButton|off");
    Say(g, "tick 10.02\n");
    EXPECT_EQ(g.StoredInt(CDefine::PREV_TIMER_KEY), 140);
    Menu(g).ShowPopup(CDefine::SETTINGS_POPUP);
    Say(g, "tick 30\n");
    EXPECT_EQ(g.StoredInt(CDefine::PREV_TIMER_KEY), 140);
    EXPECT_EQ(Countdown(g), "text AdRemainedTimerText|-2:20");
    Menu(g).HideMyPopup(CDefine::SETTINGS_POPUP);
    Say(g, "tick 1.05\n");
    EXPECT_EQ(g.StoredInt(CDefine::PREV_TIMER_KEY), 139);
    Say(g, "kill\nboot\n");
    EXPECT_EQ(Countdown(g), "text AdRemainedTimerText|-2:19");
}

struct StoredTimerCase {
    const char* what;
    PrefValue value;
};

// A stored value is accepted only as a whole number no larger than 180. The case of 181 lies just
// past the edge, and the text "90" would be in range, so it is its type that rules it out.
TEST(Reveal, ADamagedStoredRevealReadsAsNoneRunning) {
    const StoredTimerCase cases[] = {
        {"negative", PrefValue::Int(-5)},
        {"past the reveal's length", PrefValue::Int(181)},
        {"huge", PrefValue::Int(INT_MAX)},
        {"text", PrefValue::String("90")},
    };
    for (const StoredTimerCase& c : cases) {
        SCOPED_TRACE(c.what);
        Game g;
        g.LayIn(QuietGame());
        g.Store(CDefine::PREV_TIMER_KEY, c.value);
        Say(g, "boot\ntick 2\n");
        EXPECT_EQ(Countdown(g), "text AdRemainedTimerText|");
        EXPECT_EQ(Line(g, "print button PreviewButton"), "button PreviewButton|on");
    }
}

// The seconds the countdown shows ("-2:59" is 179); -1 when it shows none.
int ShownSeconds(Game& g) {
    const std::string t = Countdown(g);
    const size_t bar = t.find('|');
    int m = 0, s = 0;
    if (bar == std::string::npos || std::sscanf(t.c_str() + bar + 1, "-%d:%d", &m, &s) != 2) return -1;
    return m * 60 + s;
}

// The reveal as a player takes it: its button, then yes.
void AcceptReveal(Game& g) {
    Say(g, "click PreviewButton\n");
    ASSERT_TRUE(IsOpen(g, CDefine::PREVIEWAD_POPUP));
    Say(g, "click Ads_for_Preview/Yes Button\n");
    ASSERT_EQ(ShownSeconds(g), 180);
}

// Watches the countdown frame by frame: each change is one second less and
// comes a second after the one before, so only one countdown runs.
void ExpectOneCountdown(Game& g, int seconds) {
    int shown = ShownSeconds(g), changed = -1, changes = 0;
    ASSERT_GT(shown, 0) << "no countdown";
    for (int f = 0; f < seconds * 60; ++f) {
        g.Frames(1);
        const int now = ShownSeconds(g);
        if (now == shown) continue;
        ASSERT_EQ(now, shown - 1) << "frame " << f;
        // The first change has no predecessor to measure from, because the watch may begin in the
        // middle of a second. Later ones must be 59 frames apart, one less than a second to allow
        // for rounding.
        if (changed >= 0) {
            ASSERT_GE(f - changed, 59) << "two steps within a second, frame " << f;
        }
        changed = f;
        shown = now;
        ++changes;
    }
    // One step may fall outside the watched time, so 4 seconds must show at least 3 changes.
    EXPECT_GE(changes, seconds - 1) << "the countdown stands still";
}

struct RevealCrashCase {
    const char* what;
    const char* beforeKill;  // driver lines between the yes and the crash
    int resumed;             // the seconds shown after the next start
};

// Only whole seconds are stored: a kill after 3.5 s finds three steps taken and resumes at 177, so
// the started half second is counted again.
TEST(Reveal, AStartedRevealIsStoredOnItsFrameAndGoesOnAfterACrash) {
    const RevealCrashCase cases[] = {
        {"killed on the frame of the yes", "", 180},
        {"killed a frame later", "tick 0.02\n", 180},
        {"killed halfway through a second", "tick 3.5\n", 177},
    };
    for (const RevealCrashCase& c : cases) {
        SCOPED_TRACE(c.what);
        Game g;
        ASSERT_TRUE(g.Open(QuietGame()));
        AcceptReveal(g);
        Say(g, std::string(c.beforeKill) + "kill\n");
        EXPECT_EQ(g.StoredInt(CDefine::PREV_TIMER_KEY), c.resumed);
        Say(g, "boot\n");
        EXPECT_EQ(ShownSeconds(g), c.resumed);
        EXPECT_EQ(Line(g, "print button PreviewButton"), "button PreviewButton|off");
        ExpectOneCountdown(g, 4);
    }
}

struct SecondStartCase {
    const char* what;
    std::function<void(Game&)> again;  // while the countdown runs, half a second into a step
};

// After 2.5 s the count stands at 178 and the next step is half a second away. Each action must
// leave that number alone, neither setting it back to 180 nor losing time, and exactly one
// countdown must go on.
TEST(Reveal, NoSecondStartRunsASecondCountdown) {
    const SecondStartCase cases[] = {
        {"its button pressed again",
         [](Game& g) {
             Say(g, "click PreviewButton\ntick 0.1\n");
             EXPECT_FALSE(IsOpen(g, CDefine::PREVIEWAD_POPUP)) << "offered while it runs";
         }},
        {"its offer's yes taken again", [](Game& g) { Menu(g).PopupYesButtonAction(CDefine::PREVIEWAD_POPUP); }},
        {"the settings opened and closed", [](Game& g) { Say(g, "click SettingsButton\ntick 0.5\nclick Settings/Confirm Button\n"); }},
        {"the app hidden and shown", [](Game& g) { Say(g, "app hide\ntick 2\napp show\n"); }},
        {"the game started over",
         [](Game& g) {
             Say(g, "click RetryButton\nclick Retry/Yes Button\n");
             EXPECT_TRUE(g.SettleAnswering());
         }},
        {"a crash and a start", [](Game& g) { Say(g, "kill\nboot\n"); }},
    };
    for (const SecondStartCase& c : cases) {
        SCOPED_TRACE(c.what);
        Game g;
        ASSERT_TRUE(g.Open(QuietGame()));
        AcceptReveal(g);
        Say(g, "tick 2.5\n");
        ASSERT_EQ(ShownSeconds(g), 178);
        c.again(g);
        EXPECT_EQ(ShownSeconds(g), 178) << "started afresh or lost time";
        ExpectOneCountdown(g, 5);
    }
}

// The guide reaches the reveal by another way than the offer, so storing at once and running a
// single countdown are checked here again.
TEST(Reveal, TheGuidedGamesEndStartsOneCountdownStoredAtOnce) {
    // A first start: the guide's six drops and its items, then the reveal button that ends it.
    Game g(Game::MakeOptions(1, {}));
    // The cells follow the same row by row numbering: 22 is row 4, column 2 and 28 is row 5,
    // column 3, both in the columns the six drops have filled.
    Say(g, "boot\ntick 1.5\ndrop 2\nsettle\ndrop 2\nsettle\ndrop 3\nsettle\ndrop 2\nsettle\ndrop 3\nsettle\n"
           "drop 2\nsettle\nclick PreviewButton\nclick UpgradeButton\ntick 0.3\ntap cell 22\ntick 1.5\nsettle\n"
           "click UpgradeButton\nclick RemoveButton\ntick 0.3\ntap cell 28\ntick 1.5\nsettle\n"
           "click UndoButton\ntick 0.5\nclick PreviewButton\ntick 1.0\nclick PreviewButton\n");
    EXPECT_EQ(ShownSeconds(g), 180);
    EXPECT_EQ(g.StoredInt(CDefine::PREV_TIMER_KEY), 180);
    EXPECT_FALSE(IsOpen(g, CDefine::PREVIEWAD_POPUP)) << "the guide grants the reveal without asking";
    Say(g, "tick 0.5\n");
    ASSERT_TRUE(IsOpen(g, CDefine::TUTORIAL_DONE));
    g.AnswerPopups();
    // Then the city's goal the guide held back; the countdown stands behind both.
    ASSERT_GT(g.RunUntil([&] { return IsOpen(g, CDefine::CITY_TARGET_POPUP); }, 120), 0);
    g.AnswerPopups();
    // Still the full 180, as no whole second of play has passed with both popups out of the way.
    EXPECT_EQ(ShownSeconds(g), 180);
    ExpectOneCountdown(g, 5);
}

// ------------------------------------------------------------------ airship

struct Airship {
    float x = 0, y = 0;
    bool moving = false;
};
// Fails the test and returns a still airship at 0, 0 when there is none, so callers can read the
// fields without checking first.
Airship AirshipNow(Game& g) {
    auto a = ReadModel(g.ctx()).AirshipNow();
    EXPECT_TRUE(a.has_value());
    return a ? Airship{a->position.x, a->position.y, a->moving} : Airship{};
}

// Follows one whole round. The airship is placed at its starting point about 3 s into the scene
// and then waits 45 to 89 s, which makes 48 to 92 s from the start. It crosses 8 units in 24 s,
// rests 363 s at the far end, jumps back and waits 45 to 89 s again.
TEST(Airship, WaitsThenCrossesLinearlyIn24SecondsThenWaits363SecondsAtTheEnd) {
    for (uint64_t seed : {1u, 2u, 9u, 40u}) {
        SCOPED_TRACE(seed);
        Game g(seed);
        ASSERT_TRUE(g.Open(QuietGame()));
        const double started = g.Now();  // the scene has just started
        EXPECT_EQ(Line(g, "print airship"), "airship 10.0 10.0 still");
        Say(g, "tick 3.05\n");
        EXPECT_EQ(Line(g, "print airship"), "airship 4.0 3.2 still");
        ASSERT_EQ(Say(g, "wait airship moving 100\n").substr(0, 6), "waited");
        const double first = g.Now() - started;
        EXPECT_GE(first, 48 - 0.05);
        EXPECT_LE(first, 92 + 0.05);
        // A straight line at a third of a unit a second.
        const float at[] = {6, 12, 18};
        double t0 = g.Now();
        for (float s : at) {
            // The small margin keeps rounding in the summed frame times from costing an extra
            // frame. At 6, 12 and 18 s the airship should be at about x 2, 0 and -2.
            g.RunUntil([&] { return g.Now() - t0 >= s - 1e-6; }, 60 * 30);
            Airship a = AirshipNow(g);
            EXPECT_NEAR(a.x, 4 - (g.Now() - t0) / 3, 0.03) << s;
            EXPECT_NEAR(a.y, 3.2f, 1e-4);
            EXPECT_TRUE(a.moving);
        }
        g.RunUntil([&] { return !AirshipNow(g).moving; }, 60 * 10);
        EXPECT_NEAR(g.Now() - t0, 24, 0.05);
        EXPECT_EQ(Line(g, "print airship"), "airship -4.0 3.2 still");
        const double ended = g.Now();
        // The jump home shows as x turning positive. The limit of 400 s lies beyond the 363 s
        // rest, so a missed jump ends the loop and fails the checks below.
        g.RunUntil([&] { return AirshipNow(g).x > 0; }, 60 * 400);
        EXPECT_NEAR(g.Now() - ended, 363, 0.05);
        EXPECT_EQ(Line(g, "print airship"), "airship 4.0 3.2 still");
        const double home = g.Now();
        ASSERT_EQ(Say(g, "wait airship moving 100\n").substr(0, 6), "waited");
        EXPECT_GE(g.Now() - home, 45 - 0.05);
        EXPECT_LE(g.Now() - home, 89 + 0.05);
    }
}

// Taps the airship in both states, then checks that the flight is paused and not replaced: in the
// 5 s behind the popup it does not move, and 3 s after the refusal it is one unit further on,
// still at a third of a unit a second.
TEST(Airship, OnlyATapWhileItCrossesOffersTheGiftAndRefusingLetsItFlyOn) {
    // A wide window shows the airship's start point beside the letterboxed game.
    Sim::Options o = Game::MakeOptions(4, "");
    o.screenW = 3000;
    o.screenH = 1000;
    Game g(o);
    ASSERT_TRUE(g.Open(QuietGame()));
    Say(g, "tick 3.1\n");
    ASSERT_EQ(Line(g, "print airship"), "airship 4.0 3.2 still");
    Tap(g, AirshipScreen(g));
    EXPECT_FALSE(IsOpen(g, CDefine::ZEPPELIN_POPUP)) << "waiting, it offers nothing";
    ASSERT_EQ(Say(g, "wait airship moving 100\n").substr(0, 6), "waited");
    Say(g, "tick 6\n");
    Tap(g, AirshipScreen(g));
    ASSERT_TRUE(IsOpen(g, CDefine::ZEPPELIN_POPUP));
    const Airship held = AirshipNow(g);
    Say(g, "tick 5\n");
    EXPECT_NEAR(AirshipNow(g).x, held.x, 1e-4) << "it stands still behind the popup";
    Say(g, "click ZeppelinPopup/No Button\ntick 3\n");
    EXPECT_FALSE(IsOpen(g, CDefine::ZEPPELIN_POPUP));
    EXPECT_NEAR(AirshipNow(g).x, held.x - 1, 0.05);
    EXPECT_TRUE(AirshipNow(g).moving);
}

// The 8 lands between 4s, so nothing merges and the board is full. Five hundred seconds is far
// beyond the longest wait of about 92 s, so a timeout means that the flight was called off and not
// merely late.
TEST(Airship, NeverFliesAgainOnceTheGameIsOver) {
    Game g;
    // Rows 1 to 5 full with no two equal neighbours but for the top cell of
    // column 0; an 8 dropped there merges with nothing and fills row 1.
    SavedGame s;
    s.cells = ParseCells("0 0 0 0 0/0 4 2 4 2/4 2 4 2 4/2 4 2 4 2/4 2 4 2 4/2 4 2 4 2");
    s.hand = "8";
    s.lastColumn = 0;
    ASSERT_TRUE(g.Open(s));
    // Gets past the first 3 s, so the airship already stands at its starting point when the game
    // ends.
    Say(g, "tick 3.1\n");
    g.Drop(0);
    g.RunUntil([&] { return g.Over(); }, 120);
    ASSERT_TRUE(g.Over());
    EXPECT_EQ(Line(g, "print airship"), "airship 4.0 3.2 still");
    EXPECT_EQ(Say(g, "wait airship moving 500\n"), "timeout\n");
}

}  // namespace
}  // namespace cb::test

namespace cb::test {
namespace {

// The clock is compared through its printed text, whole seconds after the word "clock " that
// substr(6) cuts off. Held, it ignores 30 s of ticks; running, it gains exactly the 10 s ticked,
// and the kill adds nothing.
TEST(SessionClock, RunsWithFramesAcrossKillAndBootAndStandsWhenHeld) {
    Game g;
    g.LayIn(QuietGame());
    EXPECT_EQ(Line(g, "print clock"), "clock 2026/01/01 12:00:00");
    Say(g, "clock set 2026/03/01 08:00:00\nboot\nclock hold\n");
    const std::string booted = Line(g, "print clock");
    Say(g, "tick 30\n");
    EXPECT_EQ(Line(g, "print clock"), booted);
    Say(g, "clock run\ntick 10\nkill\n");
    LocalDateTime t;
    ASSERT_TRUE(ParseDateTime(Line(g, "print clock").substr(6), t));
    LocalDateTime b;
    ASSERT_TRUE(ParseDateTime(booted.substr(6), b));
    EXPECT_EQ(ToSeconds(t) - ToSeconds(b), 10);
    Say(g, "boot\nclock add -86400\n");
    ASSERT_TRUE(ParseDateTime(Line(g, "print clock").substr(6), b));
    // Adding the 86400 s back undoes the step of one day, and what is left is the time the boot
    // took. It must be more than zero, which shows that the clock runs during the logo scenes.
    EXPECT_GT(ToSeconds(b) - ToSeconds(t) + 86400, 0) << "the clock went on through the boot";
}

struct DateTextCase {
    const char* text;
    bool reads;
};

// The fields must have their full width, use slashes and end with the text, and the date must
// exist: February 29 reads in the leap year 2024 but not in 2025. What reads must also be written
// back as the same text, since claims are stored in this form.
TEST(SessionClock, OnlyRealDatesInTheGamesOwnFormRead) {
    const DateTextCase cases[] = {
        {"2026/01/01 12:00:00", true},  {"1900/01/01 00:00:01", true},  {"2024/02/29 23:59:59", true},
        {"2025/02/29 10:00:00", false}, {"2026/13/01 10:00:00", false}, {"2026/01/01 24:00:00", false},
        {"2026/1/1 10:00:00", false},   {"2026-01-01 10:00:00", false}, {"", false},
        {"2026/01/01 12:00:00x", false}, {"0000/01/01 00:00:00", false},
    };
    for (const DateTextCase& c : cases) {
        LocalDateTime t;
        EXPECT_EQ(ParseDateTime(c.text, t), c.reads) << c.text;
        if (c.reads) {
            EXPECT_EQ(FormatDateTime(t), c.text);
        }
    }
}

}  // namespace
}  // namespace cb::test
