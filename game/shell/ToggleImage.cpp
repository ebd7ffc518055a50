/*
 * Keeps a switch in step with the store: Awake and OnEnable read it through Stored, while Awake
 * and Toggle also push the state out through Apply before Show redraws it.
 */
#include "game/shell/ToggleImage.h"

#include "engine/Context.h"
#include "game/shell/CLanguageControl.h"
#include "game/shell/LanguageCode.h"

namespace cb {

void ToggleImage::Awake() {
    m_Enabled = Stored();
    Apply(m_Enabled);
    Show();
}

void ToggleImage::OnEnable() {
    // Awake does its own first read, so an earlier enable has nothing to refresh.
    if (!awoken()) return;
    m_Enabled = Stored();
    Show();
}

void ToggleImage::Toggle() {
    m_Enabled = !m_Enabled;
    Apply(m_Enabled);
    Show();
}

void ToggleImage::Show() {
    Context& c = ctx();
    if (Image* i = image.get()) i->sprite = m_Enabled ? OffSprite : OnSprite;
    if (Text* t = text.get()) {
        t->text = CLanguageControl::GetText(c, m_Enabled ? offCode : onCode);
        LanguageCode::ApplyFont(c, t);
    }
}

}  // namespace cb
