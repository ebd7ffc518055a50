/*
 * Checks the save store's warning at the start and on each update, and changes the banner and its
 * words only when the warning differs.
 */
#include "game/shell/SaveWarningLabel.h"

#include "engine/Context.h"
#include "engine/GameObject.h"
#include "engine/UI.h"
#include "game/shell/CLanguageControl.h"
#include "game/shell/LanguageCode.h"
#include "game/shell/TextCodes.h"

namespace cb {

int SaveWarningLabel::CodeFor(SaveWarning w) {
    switch (w) {
        case SaveWarning::NotSaving: return TextCode::SAVE_NOT_SAVED;
        case SaveWarning::OpenElsewhere: return TextCode::SAVE_ALREADY_OPEN;
        case SaveWarning::None: break;
    }
    return 0;
}

void SaveWarningLabel::Refresh() {
    const SaveWarning now = ctx().prefs().Warning();
    // shown_ begins as None, so without started_ a first None would return here and leave the
    // banner as the scene built it.
    if (started_ && now == shown_) return;
    started_ = true;
    shown_ = now;
    const int code = CodeFor(now);
    if (Text* t = label.get()) {
        t->text = code ? CLanguageControl::GetText(ctx(), code) : std::string();
        LanguageCode::ApplyFont(ctx(), t);
    }
    if (GameObject* b = banner.get()) b->SetActive(code != 0);
}

}  // namespace cb
