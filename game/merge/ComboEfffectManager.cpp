#include "game/merge/ComboEfffectManager.h"

#include "engine/Context.h"
#include "game/merge/CObjectPoolingManager.h"
#include "game/play/ScoreManager.h"
#include "game/shell/CLanguageControl.h"
#include "game/shell/TextCodes.h"

namespace cb {

void ComboEfffectManager::PlayComboEffect(Vec2 p) {
    Context& c = ctx();
    auto* text = gameObject()->GetComponentInChildren<TextRenderer>();
    if (!text) return;
    // 1. and 2. The count is taken once and does not follow later changes.
    text->text = CLanguageControl::GetText(c, TextCode::COMBO) + std::to_string(ScoreManager::Combo(c));
    text->color = {1, 1, 1, 1};
    // 3. Up for 0.3 s, then a 0.1 s wait joined by a 0.3 s fade.
    GameObject* self = gameObject();
    c.tweens.NewSequence(self)
        .Append(tw::MoveY(self, p.y + 0.4f, 0.3))
        .AppendInterval(0.1)
        .Join(tw::TextColor(text, {1, 1, 1, 0}, 0.3))
        .SetEase(ease::Linear)
        .OnComplete([this] {
            if (CObjectPoolingManager* pool = CObjectPoolingManager::instance(ctx()))
                pool->InactivateAGameObjectInPool(gameObject());
        });
}

}  // namespace cb
