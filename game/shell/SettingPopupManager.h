#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/UI.h"
#include "game/shell/ToggleImage.h"

namespace cb {

class MenuController;
class ToggleMusicImage;
class ToggleSoundImage;
class ToggleVibrationImage;

// The reminder switch of the settings popup. It shows off while the device
// refuses notifications, with a line that says so; in the browser the
// player's answer comes later, and the switch follows it when it does.
class ToggleReminderImage : public ToggleImage {
public:
    Handle<Text> note;

    void Awake() override;
    void Update() override;
    void SetReminderOnOff();
    // The switch and its line as the store stands now.
    void Refresh();

protected:
    bool Stored() override;
    void Apply(bool off) override;
};

// The settings popup: the sound, music, vibration and reminder switches, the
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
    Handle<ToggleReminderImage> reminderToggle;

    void Awake() override;

    void ConfirmButtonAction();
    void SoundTurnOnOffButton();
    void MusicTurnOnOffButton();
    void VibrationTurnOnOffButton();
    void ReminderTurnOnOffButton();
    void ShowHowToPlayButton();
    void ShowAchievementButton();
    void MoreGamesButton();
    void ButtonClickSoundPlay();

private:
    MenuController* Menu();
    void Bind(const char* button, void (SettingPopupManager::*action)());
};

}  // namespace cb
