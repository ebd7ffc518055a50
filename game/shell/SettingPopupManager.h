#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/UI.h"

namespace cb {

class MenuController;
class ToggleMusicImage;
class ToggleSoundImage;
class ToggleVibrationImage;

// The settings popup: the sound, music and vibration switches, the
// how-to-play pages, the achievements screen and the store's page of the
// maker's games. Every button clicks and vibrates before it acts.
class SettingPopupManager : public Behaviour {
public:
    Handle<MenuController> menuController;
    float f_popupWidth = 360;
    float f_popupHeight = 240;
    std::string item_touch_sound = "item_touch";
    Handle<ToggleSoundImage> soundToggle;
    Handle<ToggleMusicImage> musicToggle;
    Handle<ToggleVibrationImage> vibrationToggle;

    void Awake() override;

    void ConfirmButtonAction();
    void SoundTurnOnOffButton();
    void MusicTurnOnOffButton();
    void VibrationTurnOnOffButton();
    void ShowHowToPlayButton();
    void ShowAchievementButton();
    void MoreGamesButton();
    void ButtonClickSoundPlay();

private:
    MenuController* Menu();
    void Bind(const char* button, void (SettingPopupManager::*action)());
};

}  // namespace cb
