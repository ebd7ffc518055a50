// The general popups: leaving, starting over, how to play, the end of the
// guided first game, the maker's other game and the settings.
#include <utility>

#include "game/menu/templates/PopupParts.h"
#include "game/menu/templates/PopupTemplates.h"
#include "game/shell/TextCodes.h"
#include "game/play/CDefine.h"
#include "game/shell/HowToPlayPopupManager.h"
#include "game/shell/SettingPopupManager.h"
#include "game/menu/WendlopDownload.h"

namespace cb {

using namespace popup;

GameObject* BuildExitPopup(Context& ctx, GameObject* parent) {
    return Question(ctx, parent, CDefine::EXIT_POPUP, TextCode::EXIT_TITLE, TextCode::EXIT_BODY);
}

GameObject* BuildRetryPopup(Context& ctx, GameObject* parent) {
    return Question(ctx, parent, CDefine::RETRY_POPUP, TextCode::RETRY_TITLE, TextCode::RETRY_BODY);
}

GameObject* BuildNotEnoughItemPopup(Context& ctx, GameObject* parent) {
    GameObject* p = Panel(ctx, parent, CDefine::NOT_ENOUGH_ITEM_POPUP);
    Title(ctx, p, TextCode::ITEM_OUT_TITLE);
    Description(ctx, p, TextCode::ITEM_OUT_DESC);
    Confirm(ctx, p, TextCode::OK);
    return p;
}

GameObject* BuildHowToPlayPopup(Context& ctx, GameObject* parent) {
    GameObject* p = Panel(ctx, parent, CDefine::HOW_TO_PLAY_POPUP, kPanelSize);
    Title(ctx, p, TextCode::HOW_TO_PLAY_TITLE);
    // The page's heading, picture and words, from the top of the inner card down.
    Label(ctx, p, "Sub Title Text", TextCode::HOW_TO_PLAY_1_TITLE, {0, 108}, {320, 40}, 24,
          kAccentColor, true);
    Picture(ctx, p, "Contents Image", "", {0, 38}, {96, 96});
    Description(ctx, p, TextCode::HOW_TO_PLAY_1_TEXT, -62, 104);
    GameObject* confirm = RowButton(ctx, p, CDefine::CONFIRM_BUTTON, 0, 0, 1, kYesColor);
    Label(ctx, confirm, "Confirm Text", TextCode::NEXT, {0, 2}, {300, 52}, kButtonTextSize, {1, 1, 1, 1}, true);
    p->AddComponent<HowToPlayPopupManager>();
    return p;
}

GameObject* BuildTutorialCompletePopup(Context& ctx, GameObject* parent) {
    GameObject* p = Panel(ctx, parent, CDefine::TUTORIAL_DONE);
    Title(ctx, p, TextCode::TUTORIAL_DONE_TITLE);
    Description(ctx, p, TextCode::TUTORIAL_DONE_BODY);
    Confirm(ctx, p, TextCode::TUTORIAL_DONE_OK);
    return p;
}

GameObject* BuildWendlopDownloadPopup(Context& ctx, GameObject* parent) {
    GameObject* p = Panel(ctx, parent, CDefine::Wendlop_DOWNLOAD);
    Title(ctx, p, TextCode::OTHER_GAME_TITLE);
    Description(ctx, p, TextCode::OTHER_GAME_BODY);
    // Close is the first button, so the back key closes the popup.
    RowButton(ctx, p, CDefine::CLOSE_BUTTON, TextCode::CLOSE, 1, 2, kNoColor);
    RowButton(ctx, p, CDefine::DOWNLOAD_BUTTON, TextCode::OTHER_GAME_DOWNLOAD, 0, 2, kYesColor);
    p->AddComponent<WendlopDownload>();
    return p;
}

GameObject* BuildSettingsPopup(Context& ctx, GameObject* parent) {
    // Taller than the other panels: a second row holds the reminder switch
    // and, under it, the line that says when the browser refuses reminders.
    GameObject* p = Panel(ctx, parent, CDefine::SETTINGS_POPUP, {kPanelSize.x, kPanelSize.y + 210});
    Title(ctx, p, TextCode::SETTINGS_TITLE);
    // The switches sit in a group, so the confirm button is the panel's only direct button.
    GameObject* group = ctx.CreateObject("Switches", p);
    struct Switch {
        const char* button;
        const char* text;
        const char* icon;
        int code;
        Vec2 at;
    };
    const Switch switches[] = {
        {CDefine::SOUND_BUTTON, CDefine::SOUND_TEXT, "icon_sound", TextCode::SOUND_ON, {-110, 145}},
        {CDefine::MUSIC_BUTTON, CDefine::MUSIC_TEXT, "icon_music", TextCode::MUSIC_ON, {0, 145}},
        {CDefine::VIBRATION_BUTTON, CDefine::VIBRATION_TEXT, "icon_vibration", TextCode::VIBRATION_ON, {110, 145}},
        {CDefine::REMINDER_BUTTON, CDefine::REMINDER_TEXT, "icon_reminder", TextCode::REMINDERS_ON, {0, 25}},
    };
    for (const Switch& s : switches) {
        GameObject* b = ButtonAt(ctx, group, s.button, 0, s.at, {84, 84}, kAccentColor);
        Picture(ctx, b, "Icon", s.icon, {0, 0}, {56, 56});
        Label(ctx, group, s.text, s.code, {s.at.x, s.at.y - 58}, {106, 30}, 15, kBodyColor, true);
    }
    // Shown only while the browser refuses notifications.
    Text* note = Label(ctx, group, CDefine::REMINDER_NOTE, TextCode::REMINDERS_BLOCKED, {0, -70}, {320, 40}, 13,
                       kBodyColor, false);
    note->enabled = false;
    // The last one, the store's page of the maker's games, shows only when
    // the build has that page.
    const std::pair<const char*, int> links[] = {
        {CDefine::HOW_TO_PLAY_BUTTON, TextCode::SETTINGS_HOW_TO_PLAY},
        {CDefine::ACHIEVEMENT_BUTTON, TextCode::SETTINGS_ACHIEVEMENTS},
        {CDefine::MORE_GAMES_BUTTON, TextCode::SETTINGS_MORE_GAMES},
    };
    for (int k = 0; k < 3; ++k)
        ButtonAt(ctx, group, links[k].first, links[k].second, {0, -115 - 50.0f * static_cast<float>(k)}, {300, 44},
                 kAccentColor, 20);
    Confirm(ctx, p, TextCode::CLOSE);
    p->AddComponent<SettingPopupManager>();
    return p;
}

}  // namespace cb
