#include "game/merge/ComboEfffectManager.h"

#include "engine/Context.h"
#include "game/merge/CObjectPoolingManager.h"
#include "game/play/ScoreManager.h"
#include "game/shell/CLanguageControl.h"
#include "game/shell/TextCodes.h"

namespace cb {

namespace {
// The text starts a little below the launch row's centre and rises 0.4, so it
// stays inside the row from start to end.
constexpr float kBelowLaunchCentre = 0.15f;
}  // namespace

Vec2 ComboEfffectManager::ReturnComboTextPosition(const std::vector<Vec2>& launch, int survivorColumn,
                                                  int handColumn) {
    if (launch.size() < 5) return {};
    enum Spot { Left, Middle, Right };
    auto covers = [](Spot s, int column) {
        return s == Left ? column <= 1 : (s == Right ? column >= 3 : column >= 1 && column <= 3);
    };
    Spot spot = survivorColumn <= 1 ? Left : (survivorColumn >= 3 ? Right : Middle);
    if (handColumn >= 0 && covers(spot, handColumn)) spot = handColumn <= 2 ? Right : Left;
    const float x = spot == Left ? (launch[0].x + launch[1].x) / 2
                                 : (spot == Right ? (launch[3].x + launch[4].x) / 2 : launch[2].x);
    return {x, launch[2].y - kBelowLaunchCentre};
}

void ComboEfffectManager::StopComboEffect() {
    playing_.Kill();
    if (CObjectPoolingManager* pool = CObjectPoolingManager::instance(ctx())) pool->InactivateAGameObjectInPool(gameObject());
}

void ComboEfffectManager::PlayComboEffect(Vec2 p) {
    Context& c = ctx();
    auto* text = gameObject()->GetComponentInChildren<TextRenderer>();
    if (!text) return;
    // The text before this one leaves at once: one count is shown at a time.
    Handle<GameObject>& showing = c.Get<ComboTextState>().showing;
    if (GameObject* before = showing.get(); before && before != gameObject() && before->activeSelf())
        if (auto* other = before->GetComponent<ComboEfffectManager>()) other->StopComboEffect();
    showing = Handle<GameObject>(gameObject());
    // The count is taken once and does not follow later changes.
    text->text = CLanguageControl::GetText(c, TextCode::COMBO) + std::to_string(ScoreManager::Combo(c));
    text->color = {1, 1, 1, 1};
    // Up for 0.3 s, then a 0.1 s wait joined by a 0.3 s fade.
    GameObject* self = gameObject();
    playing_ = c.tweens.NewSequence(self)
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
