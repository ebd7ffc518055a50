// The general popups: leaving, starting over, how to play, the end of the
// guided first game, the maker's other game and the settings.
#include "game/menu/templates/PopupParts.h"
#include "game/menu/templates/PopupTemplates.h"
#include "game/menu/templates/PopupTexts.h"
#include "game/play/CDefine.h"

namespace cb {

using namespace popup;

GameObject* BuildExitPopup(Context& ctx, GameObject* parent) {
    GameObject* p = Panel(ctx, parent, CDefine::EXIT_POPUP);
    Title(ctx, p, TextCode::EXIT_TITLE, "Quit game");
    Description(ctx, p, TextCode::EXIT_BODY, "Do you want to quit?\nYour game is saved.");
    YesNo(ctx, p);
    return p;
}

GameObject* BuildRetryPopup(Context& ctx, GameObject* parent) {
    GameObject* p = Panel(ctx, parent, CDefine::RETRY_POPUP);
    Title(ctx, p, TextCode::RETRY_TITLE, "Start over");
    Description(ctx, p, TextCode::RETRY_BODY, "Start a new game in this city?\nThis board will be lost.");
    YesNo(ctx, p);
    return p;
}

GameObject* BuildHowToPlayPopup(Context& ctx, GameObject* parent) {
    GameObject* p = Panel(ctx, parent, CDefine::HOW_TO_PLAY_POPUP, kPanelSize);
    Title(ctx, p, TextCode::HOW_TO_PLAY_TITLE, "How to play");
    Label(ctx, p, "Sub Title Text", TextCode::HOW_TO_PLAY_1_TITLE, "Drop and merge", {0, 130}, {320, 40}, 24,
          kAccentColor, true);
    Picture(ctx, p, "Contents Image", "pad", {0, 40}, {120, 120});
    Description(ctx, p, TextCode::HOW_TO_PLAY_1_TEXT,
                "Slide along the pads to choose a column and let go to drop the brick. Equal bricks that touch merge.",
                -60, 100);
    GameObject* confirm = RowButton(ctx, p, CDefine::CONFIRM_BUTTON, 0, nullptr, 0, 1, kYesColor);
    Label(ctx, confirm, "Confirm Text", TextCode::NEXT, "Next", {0, 2}, {300, 52}, kButtonTextSize, {1, 1, 1, 1}, true);
    return p;
}

GameObject* BuildTutorialCompletePopup(Context& ctx, GameObject* parent) {
    GameObject* p = Panel(ctx, parent, CDefine::TUTORIAL_DONE);
    Title(ctx, p, TextCode::TUTORIAL_DONE_TITLE, "Well done!");
    Description(ctx, p, TextCode::TUTORIAL_DONE_BODY, "You know the basics now.\nBuild your first city!");
    Confirm(ctx, p, TextCode::TUTORIAL_DONE_OK, "Let's go");
    return p;
}

GameObject* BuildWendlopDownloadPopup(Context& ctx, GameObject* parent) {
    GameObject* p = Panel(ctx, parent, CDefine::Wendlop_DOWNLOAD);
    Title(ctx, p, TextCode::OTHER_GAME_TITLE, "Another game for you");
    Description(ctx, p, TextCode::OTHER_GAME_BODY, "Try our other puzzle game, free to play.");
    RowButton(ctx, p, "Download Button", TextCode::OTHER_GAME_DOWNLOAD, "Download", 0, 2, kYesColor);
    RowButton(ctx, p, CDefine::NO_BUTTON, TextCode::CLOSE, "Close", 1, 2, kNoColor);
    return p;
}

GameObject* BuildSettingsPopup(Context& ctx, GameObject* parent) {
    GameObject* p = Panel(ctx, parent, CDefine::SETTINGS_POPUP, kPanelSize);
    Title(ctx, p, TextCode::SETTINGS_TITLE, "Settings");
    // The switches sit in a group, so the confirm button is the panel's only direct button.
    GameObject* group = ctx.CreateObject("Switches", p);
    struct Switch {
        const char* button;
        const char* text;
        const char* icon;
        int code;
        const char* english;
    };
    const Switch switches[] = {
        {"Sound Button", "Sound Text", "icon_sound", TextCode::SOUND_ON, "Sound on"},
        {"Music Button", "Music Text", "icon_music", TextCode::MUSIC_ON, "Music on"},
        {"Vibration Button", "Vibration Text", "icon_vibration", TextCode::VIBRATION_ON, "Vibration on"},
    };
    for (int k = 0; k < 3; ++k) {
        const Switch& s = switches[k];
        float x = -110.0f + 110.0f * static_cast<float>(k);
        GameObject* b = ButtonAt(ctx, group, s.button, 0, nullptr, {x, 110}, {84, 84}, kAccentColor);
        Picture(ctx, b, "Icon", s.icon, {0, 0}, {56, 56});
        Label(ctx, group, s.text, s.code, s.english, {x, 50}, {106, 30}, 15, kBodyColor, true);
    }
    ButtonAt(ctx, group, "How To Play Button", TextCode::SETTINGS_HOW_TO_PLAY, "How to play", {0, -10}, {300, 52},
             kAccentColor, 20);
    ButtonAt(ctx, group, "Achievement Button", TextCode::SETTINGS_ACHIEVEMENTS, "Achievements", {0, -72}, {300, 52},
             kAccentColor, 20);
    Confirm(ctx, p, TextCode::CLOSE, "Close");
    return p;
}

}  // namespace cb
