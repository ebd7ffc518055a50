/*
 * Builds the shared pieces of the popup templates. Panel makes the root and gives it a size, and
 * the other pieces read that size back from its RectTransform to place the title, text and
 * buttons, so Panel has to come first. Positions are measured from the popup's centre with y
 * upwards. Question and Confirm are short combinations of the smaller pieces.
 */
#include "game/menu/templates/PopupParts.h"

#include "game/menu/MenuController.h"
#include "game/menu/PopupManager.h"
#include "game/shell/LanguageCode.h"
#include "game/play/CDefine.h"
#include "game/shell/SceneBuilder.h"

namespace cb::popup {

GameObject* Panel(Context& ctx, GameObject* parent, const char* name, Vec2 size) {
    GameObject* root = UI(ctx, parent, name, {0, 0}, size);
    // The picture reaches a little past the popup's own size, so the bottom
    // row of buttons (which spans the popup's width) sits inside its border.
    // It takes the touches that land on it.
    const bool tall = size.y > kQuestionSize.y;
    // The picture outgrows the popup by 30 units across and by 30 or 24 in height: 360 x 240
    // becomes 390 x 264, and 360 x 440 becomes 390 x 470. HeaderY counts on the same 30 for tall
    // panels.
    UIImage(ctx, root, "Panel", tall ? "popup_panel" : "popup_question", {0, 0}, {size.x + 30, size.y + (tall ? 30 : 24)},
            {1, 1, 1, 1}, true);
    auto* pm = root->AddComponent<PopupManager>();
    // PopupManager is told the popup's own size, without the picture's extra border.
    pm->f_popupWidth = size.x;
    pm->f_popupHeight = size.y;
    return root;
}

Text* Label(Context& ctx, GameObject* parent, const char* objectName, int code, Vec2 pos, Vec2 size, float fontSize,
            Color color, bool bold) {
    Text* t = UIText(ctx, parent, objectName, "", pos, size, fontSize, color, bold);
    // Code 0 returns the label empty and not tied to the language table.
    return code ? LanguageCode::Attach(t, code) : t;
}

namespace {
float HeaderY(const GameObject* popup) {
    // The middle of the panel's header band, under its light top stripe. The
    // tall panel's picture stretches with the panel, and its band with it.
    auto* rt = popup->GetComponent<RectTransform>();
    float h = rt ? rt->size.y : kQuestionSize.y;
    // At height 240 this gives 120 - 31 = 89. At 440 the band is 12% of the 470 high picture: 220
    // - (56.4 - 18) = 181.6. A change to the tall picture's margin in Panel has to be followed
    // here.
    return h / 2 - (h > kQuestionSize.y ? 0.12f * (h + 30) - 18 : 31.0f);
}
float Width(const GameObject* popup) {
    auto* rt = popup->GetComponent<RectTransform>();
    return rt ? rt->size.x : kQuestionSize.x;
}
// The y of the lower edge, negative because the origin is the centre: -120 for a popup 240 high.
float Bottom(const GameObject* popup) {
    auto* rt = popup->GetComponent<RectTransform>();
    return -(rt ? rt->size.y : kQuestionSize.y) / 2;
}
}  // namespace

Text* Title(Context& ctx, GameObject* popup, int code) {
    return Label(ctx, popup, CDefine::TITLE_TEXT, code, {0, HeaderY(popup)}, {Width(popup) - 60, 50},
                 kTitleSize, kTitleColor, true);
}

Text* Description(Context& ctx, GameObject* popup, int code, float y, float height) {
    return Label(ctx, popup, CDefine::DESCRIPTION_TEXT, code, {0, y}, {Width(popup) - 24, height}, kBodySize,
                 kBodyColor, false);
}

// The face is a coloured, rounded Image that takes touches, with the Button on the same object.
// With code 0 no label is made, and the caller can add its own picture or text to the returned
// object.
GameObject* ButtonAt(Context& ctx, GameObject* parent, const char* name, int code, Vec2 pos, Vec2 size, Color face,
                     float textSize) {
    GameObject* b = UI(ctx, parent, name, pos, size);
    auto* img = b->AddComponent<Image>();
    img->color = face;
    img->cornerRadius = kButtonRadius;
    img->raycastTarget = true;
    b->AddComponent<cb::Button>();
    // Clear of the rounded ends.
    if (code) Label(ctx, b, "Text", code, {0, 2}, {size.x - 2 * kButtonRadius, size.y - 8}, textSize, {1, 1, 1, 1}, true);
    return b;
}

// `index` counts from the left, starting at 0, and `count` must be at least 1 because the width is
// divided by it. The count also selects the width ratio; anything but 1 or 2 uses the one for
// three.
GameObject* RowButton(Context& ctx, GameObject* popup, const char* name, int code, int index, int count, Color face) {
    float w = Width(popup);
    float ratio = count == 1 ? CDefine::ONE_BUTTON_RATIO : count == 2 ? CDefine::TWO_BUTTON_RATIO
                                                                        : CDefine::THREE_BUTTON_RATIO;
    float slot = w / static_cast<float>(count);
    // The centre of the slot: on a popup 360 wide with two buttons the slots are 180 wide and the
    // centres lie at -90 and 90.
    float x = -w / 2 + slot * (static_cast<float>(index) + 0.5f);
    float width = w * ratio;
    float y = Bottom(popup) + 18 + CDefine::POPUP_BUTTON_HEIGHT / 2;
    // On a tall panel the row stays on the inner card, a little inside its edges.
    if (count > 1 && -2 * Bottom(popup) > kQuestionSize.y) {
        constexpr float kGap = 10;
        const float span = w * CDefine::ONE_BUTTON_RATIO - 14;
        width = (span - kGap * static_cast<float>(count - 1)) / static_cast<float>(count);
        // The buttons share the span equally with gaps of 10 between them. For a span of 310 and
        // two buttons, each is 150 wide and the centres lie at -80 and 80.
        x = -span / 2 + width / 2 + (width + kGap) * static_cast<float>(index);
    }
    return ButtonAt(ctx, popup, name, code, {x, y}, {width, CDefine::POPUP_BUTTON_HEIGHT}, face);
}

Image* Picture(Context& ctx, GameObject* parent, const char* name, const std::string& sprite, Vec2 pos, Vec2 size,
               Color color) {
    // A picture whose sprite the popup's behaviour sets later stays clear until then.
    if (sprite.empty()) color.a = 0;
    return UIImage(ctx, parent, name, sprite, pos, size, color);
}

// Yes takes the left half and No the right. The names given here are how the buttons are found
// later, whatever their labels say.
void YesNo(Context& ctx, GameObject* popup, int yesCode, int noCode) {
    RowButton(ctx, popup, CDefine::YES_BUTTON, yesCode, 0, 2, kYesColor);
    RowButton(ctx, popup, CDefine::NO_BUTTON, noCode, 1, 2, kNoColor);
}

GameObject* Question(Context& ctx, GameObject* parent, const char* name, int title, int body) {
    GameObject* p = Panel(ctx, parent, name);
    Title(ctx, p, title);
    Description(ctx, p, body);
    YesNo(ctx, p);
    return p;
}

void Confirm(Context& ctx, GameObject* popup, int code) {
    RowButton(ctx, popup, CDefine::CONFIRM_BUTTON, code, 0, 1, kYesColor);
}

GameObject* CloseIcon(Context& ctx, GameObject* popup) {
    float w = Width(popup);
    GameObject* b = UI(ctx, popup, CDefine::CLOSE_BUTTON, {w / 2 - 30, HeaderY(popup)}, {44, 44});
    auto* img = b->AddComponent<Image>();
    img->sprite = "icon_close";
    img->raycastTarget = true;
    auto* button = b->AddComponent<cb::Button>();
    // The popup may be destroyed before the listener runs, so it is held by handle and checked at
    // the press. The Context is held as a plain pointer and has to outlive the button.
    Handle<GameObject> self(popup);
    Context* c = &ctx;
    button->AddListener([c, self] {
        GameObject* p = self.get();
        if (!p) return;
        // The controller is looked up at each press, so it need not exist while the popup is being
        // built; without one the press does nothing.
        if (GameObject* m = c->FindWithTag(CDefine::TAG_MENU_CONTROLLER))
            if (auto* mc = m->GetComponent<MenuController>()) {
                mc->PlayTouchSound();
                mc->HideMyPopup(p->name);
            }
    });
    return b;
}

}  // namespace cb::popup
