/*
 * Runs the settings popup. Awake attaches a toggle to each of the four switch buttons and then
 * binds the buttons to their actions. A press passes through the listener made in Bind, which
 * gives the click feedback and then calls the action; that action hands over to a toggle, the
 * menu, the achievements or the store link. The reminder toggle takes its state from
 * LocalNotifications and keeps re-reading it, since it can change without a press here.
 */
#include "game/shell/SettingPopupManager.h"

#include "engine/Context.h"
#include "game/menu/MenuController.h"
#include "game/play/CDefine.h"
#include "game/play/InGameManager.h"
#include "game/services/GameServiceManager.h"
#include "game/services/LocalNotifications.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/TextCodes.h"
#include "game/shell/ToggleMusicImage.h"
#include "game/shell/ToggleSoundImage.h"
#include "game/shell/ToggleVibrationImage.h"

namespace cb {

namespace {

// Puts a switch's behaviour on its button: the button's icon shows the
// state, the label under it says it.
template <class T>
Handle<T> Switch(GameObject* popup, const char* button, const char* label, const char* sprite, int on, int off) {
    GameObject* b = popup->FindChild(button);
    // Without the button the handle stays empty, and the matching action later does nothing.
    if (!b) return {};
    auto* t = b->AddComponent<T>();
    t->OnSprite = sprite;
    // The off picture is named after the on picture: "icon_sound" gives "icon_sound_off".
    t->OffSprite = std::string(sprite) + "_off";
    t->onCode = on;
    t->offCode = off;
    if (GameObject* icon = b->FindChild("Icon")) t->image = Handle<Image>(icon->GetComponent<Image>());
    if (GameObject* text = popup->FindChild(label)) t->text = Handle<Text>(text->GetComponent<Text>());
    // Drawn last, once the sprites, codes and targets are filled in.
    t->Show();
    return Handle<T>(t);
}

}  // namespace

void ToggleReminderImage::Awake() {
    // Opening the settings neither writes the switch nor asks the device.
    Refresh();
}

void ToggleReminderImage::Update() {
    const Text* t = note.get();
    // The note's enabled flag doubles as the memory of the last refusal seen, so a change in
    // either the switch or the refusal leads to one Refresh. Without a note only the switch is
    // compared.
    if (m_Enabled != Stored() || (t && t->enabled != LocalNotifications::Store(ctx()).refused)) Refresh();
}

void ToggleReminderImage::SetReminderOnOff() {
    Toggle();
    // Switched on where the device refuses, it stays off.
    Refresh();
}

void ToggleReminderImage::Refresh() {
    m_Enabled = Stored();
    Show();
    if (Text* t = note.get()) t->enabled = LocalNotifications::Store(ctx()).refused;
}

// The stored sense is "off": while reminders show, this is false. Apply takes the same sense and
// turns it round, so Apply(true) calls SetSwitch with false. Both must keep the same direction.
bool ToggleReminderImage::Stored() { return !LocalNotifications::Shows(ctx()); }

void ToggleReminderImage::Apply(bool off) { LocalNotifications::SetSwitch(ctx(), !off); }

void SettingPopupManager::Awake() {
    GameObject* self = gameObject();
    const std::string clone = CDefine::CLONE;
    // The clone mark has to go because ConfirmButtonAction closes the popup by this name.
    if (auto at = self->name.find(clone); at != std::string::npos) self->name.erase(at, clone.size());
    Menu();
    soundToggle = Switch<ToggleSoundImage>(self, CDefine::SOUND_BUTTON, CDefine::SOUND_TEXT, "icon_sound",
                                           TextCode::SOUND_ON, TextCode::SOUND_OFF);
    musicToggle = Switch<ToggleMusicImage>(self, CDefine::MUSIC_BUTTON, CDefine::MUSIC_TEXT, "icon_music",
                                           TextCode::MUSIC_ON, TextCode::MUSIC_OFF);
    vibrationToggle = Switch<ToggleVibrationImage>(self, CDefine::VIBRATION_BUTTON, CDefine::VIBRATION_TEXT,
                                                   "icon_vibration", TextCode::VIBRATION_ON, TextCode::VIBRATION_OFF);
    reminderToggle = Switch<ToggleReminderImage>(self, CDefine::REMINDER_BUTTON, CDefine::REMINDER_TEXT,
                                                 "icon_reminder", TextCode::REMINDERS_ON, TextCode::REMINDERS_OFF);
    if (auto* r = reminderToggle.get()) {
        if (GameObject* n = self->FindChild(CDefine::REMINDER_NOTE)) r->note = Handle<Text>(n->GetComponent<Text>());
        // Switch has already drawn the toggle, but before the note was linked; this pass sets the
        // note's visibility.
        r->Refresh();
    }
    Bind(CDefine::CONFIRM_BUTTON, &SettingPopupManager::ConfirmButtonAction);
    Bind(CDefine::SOUND_BUTTON, &SettingPopupManager::SoundTurnOnOffButton);
    Bind(CDefine::MUSIC_BUTTON, &SettingPopupManager::MusicTurnOnOffButton);
    Bind(CDefine::VIBRATION_BUTTON, &SettingPopupManager::VibrationTurnOnOffButton);
    Bind(CDefine::REMINDER_BUTTON, &SettingPopupManager::ReminderTurnOnOffButton);
    Bind(CDefine::HOW_TO_PLAY_BUTTON, &SettingPopupManager::ShowHowToPlayButton);
    Bind(CDefine::ACHIEVEMENT_BUTTON, &SettingPopupManager::ShowAchievementButton);
    Bind(CDefine::MORE_GAMES_BUTTON, &SettingPopupManager::MoreGamesButton);
    // A build without the store's page offers no button that leads nowhere.
    if (ctx().platform().moreGamesLink.empty())
        if (GameObject* more = self->FindChild(CDefine::MORE_GAMES_BUTTON)) more->SetActive(false);
}

// Ties a button to a member function; a name with no button is skipped, so a layout may leave one
// out.
void SettingPopupManager::Bind(const char* name, void (SettingPopupManager::*action)()) {
    GameObject* o = gameObject()->FindChild(name);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    if (!b) return;
    // This popup's own answers replace the question popups' usual ones.
    b->RemoveAllListeners();
    // The listener holds a handle, not a bare pointer, so a press after the popup is gone does
    // nothing. Feedback comes before the action because the action may close the popup.
    Handle<SettingPopupManager> self(this);
    b->AddListener([self, action] {
        if (SettingPopupManager* s = self.get()) {
            s->ButtonClickSoundPlay();
            (s->*action)();
        }
    });
}

// Looks the menu up by tag and keeps the handle. An empty handle is looked up again at the next
// call, so callers must still expect null.
MenuController* SettingPopupManager::Menu() {
    if (!menuController)
        if (GameObject* o = ctx().FindWithTag(CDefine::TAG_MENU_CONTROLLER))
            menuController = Handle<MenuController>(o->GetComponent<MenuController>());
    return menuController.get();
}

void SettingPopupManager::ButtonClickSoundPlay() {
    Context& c = ctx();
    if (AudioPlayer* a = AudioPlayer::Shared(c)) a->PlayInstance(item_touch_sound, 1);
    // Vibration goes through the game manager, so where none exists the press gives only the
    // sound.
    if (auto* g = c.FindObjectOfType<InGameManager>()) g->VibrateExecution(7);
}

void SettingPopupManager::ConfirmButtonAction() {
    if (MenuController* m = Menu()) m->HideMyPopup(gameObject()->name);
}

void SettingPopupManager::SoundTurnOnOffButton() {
    if (auto* t = soundToggle.get()) t->SetSoundOnOff();
}

void SettingPopupManager::MusicTurnOnOffButton() {
    if (auto* t = musicToggle.get()) t->SetMusicOnOff();
}

void SettingPopupManager::VibrationTurnOnOffButton() {
    if (auto* t = vibrationToggle.get()) t->SetVibrationOnOff();
}

void SettingPopupManager::ReminderTurnOnOffButton() {
    if (auto* t = reminderToggle.get()) t->SetReminderOnOff();
}

void SettingPopupManager::ShowHowToPlayButton() {
    if (MenuController* m = Menu()) m->ShowHowToPlay();
}

void SettingPopupManager::ShowAchievementButton() {
    // The achievements screen opens over the settings.
    Handle<MenuController> m(Menu());
    GameServiceManager::ShowAchievement(ctx(), [m] {
        if (MenuController* mc = m.get()) mc->ShowPopup(CDefine::ACHIEVEMENTS_POPUP);
    });
}

void SettingPopupManager::MoreGamesButton() {
    Context& c = ctx();
    const std::string& link = c.platform().moreGamesLink;
    // Awake hides this button when the link is empty; the test covers a call that arrives some
    // other way.
    if (!link.empty()) c.OpenLink(link);
}

}  // namespace cb
