// The popup templates: each builds one popup's object tree under `parent`.
#pragma once

namespace cb {

class Context;
class GameObject;

// General popups.
GameObject* BuildExitPopup(Context& ctx, GameObject* parent);
GameObject* BuildRetryPopup(Context& ctx, GameObject* parent);
GameObject* BuildNotEnoughItemPopup(Context& ctx, GameObject* parent);
GameObject* BuildHowToPlayPopup(Context& ctx, GameObject* parent);
GameObject* BuildTutorialCompletePopup(Context& ctx, GameObject* parent);
GameObject* BuildWendlopDownloadPopup(Context& ctx, GameObject* parent);
GameObject* BuildSettingsPopup(Context& ctx, GameObject* parent);

// Buildings and cities.
GameObject* BuildNewBuildingPopup(Context& ctx, GameObject* parent);
GameObject* BuildBuildingListPopup(Context& ctx, GameObject* parent);
GameObject* BuildAchieveTargetPopup(Context& ctx, GameObject* parent);
GameObject* BuildCityListPopup(Context& ctx, GameObject* parent);
GameObject* BuildGoToNewCityPopup(Context& ctx, GameObject* parent);
GameObject* BuildCityTargetPopup(Context& ctx, GameObject* parent);

// Rewards and offers.
GameObject* BuildDailyBonusPopup(Context& ctx, GameObject* parent);
GameObject* BuildGetGiftsPopup(Context& ctx, GameObject* parent);
GameObject* BuildZeppelinPopup(Context& ctx, GameObject* parent);
GameObject* BuildAdsForPreviewPopup(Context& ctx, GameObject* parent);
GameObject* BuildAds256BuildingPopup(Context& ctx, GameObject* parent);

// The game service's screens.
GameObject* BuildAchievementsPopup(Context& ctx, GameObject* parent);
GameObject* BuildLeaderboardPopup(Context& ctx, GameObject* parent);
// The service screens are filled as they open: the achievements, and the
// leaderboard from the current city (its arrows step through the cities).
void FillAchievementsPopup(Context& ctx, GameObject* popup);
void OpenLeaderboardPopup(Context& ctx, GameObject* popup);
void FillLeaderboardPopup(Context& ctx, GameObject* popup, int city);
// Says that the last session ended unexpectedly.
GameObject* BuildCrashNoticePopup(Context& ctx, GameObject* parent);

}  // namespace cb
