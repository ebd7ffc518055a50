// Pieces every popup template is made of: the panel, its labels and its
// buttons, in popup units. A question popup is 360 x 240 units with buttons
// 60 high; the popup canvas turns units into design pixels.
#pragma once
#include <string>

#include "engine/Context.h"
#include "engine/Math.h"
#include "engine/UI.h"
#include "game/shell/TextCodes.h"

namespace cb::popup {

// Design pixels of one popup unit (a 360-unit popup spans 900 of the 1080).
inline constexpr float kUnit = 2.5f;
inline constexpr Vec2 kQuestionSize{360, 240};
inline constexpr Vec2 kPanelSize{360, 440};

inline constexpr float kTitleSize = 30;
inline constexpr float kBodySize = 18;
inline constexpr float kButtonTextSize = 24;
inline constexpr float kButtonRadius = 22;

inline constexpr Color kTitleColor{1, 1, 1, 1};
inline constexpr Color kBodyColor{0.23f, 0.2f, 0.3f, 1};
inline constexpr Color kYesColor{0.26f, 0.77f, 0.39f, 1};
inline constexpr Color kNoColor{0.55f, 0.58f, 0.68f, 1};
inline constexpr Color kAccentColor{0.42f, 0.36f, 0.91f, 1};

// The root of a popup: a panel of `size` units named after the popup, with
// the question behaviour sized to it. Question popups (240 high) get the
// short panel, taller ones the tall panel.
GameObject* Panel(Context& ctx, GameObject* parent, const char* name, Vec2 size = kQuestionSize);

// A label: a fixed label of the language table's `code`, filled in the
// current language when first shown; code 0 leaves it to the popup's
// behaviour to fill.
Text* Label(Context& ctx, GameObject* parent, const char* objectName, int code, Vec2 pos, Vec2 size, float fontSize,
            Color color, bool bold = false);
// The title in the panel's header band and the description under it.
Text* Title(Context& ctx, GameObject* popup, int code);
Text* Description(Context& ctx, GameObject* popup, int code, float y = 12, float height = 100);

// A button of the popup's bottom row: slot `index` of `count` buttons. Its
// label is the child "Text" (none for code 0).
GameObject* RowButton(Context& ctx, GameObject* popup, const char* name, int code, int index, int count, Color face);
// A button anywhere: `size` units at `pos`, with a label (none for code 0).
GameObject* ButtonAt(Context& ctx, GameObject* parent, const char* name, int code, Vec2 pos, Vec2 size, Color face,
                     float textSize = kButtonTextSize);
// A picture of `size` units.
Image* Picture(Context& ctx, GameObject* parent, const char* name, const std::string& sprite, Vec2 pos, Vec2 size,
               Color color = {1, 1, 1, 1});

// The question popups' two-button row: "Yes Button" and "No Button".
void YesNo(Context& ctx, GameObject* popup, int yesCode = TextCode::YES, int noCode = TextCode::NO);
// A whole question popup: the short panel named `name`, its title, its text
// and the Yes/No row.
GameObject* Question(Context& ctx, GameObject* parent, const char* name, int title, int body);
// A single "Confirm Button".
void Confirm(Context& ctx, GameObject* popup, int code = TextCode::OK);
// A "Close Button" (an icon in the header's corner) that closes the popup.
GameObject* CloseIcon(Context& ctx, GameObject* popup);

}  // namespace cb::popup
