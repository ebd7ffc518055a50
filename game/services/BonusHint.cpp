#include "game/services/BonusHint.h"

#include "engine/Context.h"
#include "game/menu/MenuController.h"
#include "game/play/CDefine.h"
#include "game/services/LocalNotifications.h"
#include "game/shell/CLanguageControl.h"
#include "game/shell/LanguageCode.h"
#include "game/shell/SceneBuilder.h"
#include "game/shell/TextCodes.h"

namespace cb {

BonusHint* BonusHint::Build(Context& ctx, GameObject* canvas, MenuController* menu) {
    // Right of the coming bricks, clear of the board and the badge.
    Image* back = UIImage(ctx, canvas, "BonusHint", "", {345, 632}, {300, 96}, {0.08f, 0.1f, 0.2f, 0.55f});
    back->cornerRadius = 26;
    Text* t = UIText(ctx, back->gameObject(), "BonusHintText", "", {0, 0}, {280, 88}, 28, {1, 0.93f, 0.7f, 1}, true);
    // Where the player must allow reminders first, a tap on the hint asks;
    // it is the settings' reminder switch turned on, so the two agree.
    auto* tap = back->gameObject()->AddComponent<Button>();
    Context* c = &ctx;
    tap->AddListener([c] {
        if (CanAsk(*c)) LocalNotifications::SetSwitch(*c, true);
    });
    auto* h = back->gameObject()->AddComponent<BonusHint>();
    h->text = Handle<Text>(t);
    h->pill = Handle<GameObject>(back->gameObject());
    h->menu = Handle<MenuController>(menu);
    return h;
}

bool BonusHint::CanAsk(Context& ctx) {
    const NotificationStore& s = LocalNotifications::Store(ctx);
    return s.asksPermission && !s.allowed && !s.refused;
}

long long BonusHint::SecondsToNextBonus(Context& ctx) {
    const long long last = ToSeconds(CDefine::LoadLastLaunchTime(ctx, CDefine::LAUNCH_TIME));
    long long left = last + CDefine::SECONDS_FOR_PUSH - ToSeconds(ctx.Now());
    // A claim that lies ahead of the clock (set back) is counted from now.
    if (left > CDefine::SECONDS_FOR_PUSH) left = CDefine::SECONDS_FOR_PUSH;
    return left > 0 ? left : 0;
}

std::string BonusHint::Span(Context& ctx, long long s) {
    const bool hours = s >= 3600;
    const std::string text = CLanguageControl::GetText(ctx, hours ? TextCode::SPAN_HOURS : TextCode::SPAN_MINUTES);
    return CLanguageControl::Fill(text, {{"count", std::to_string(hours ? s / 3600 : (s + 59) / 60)}});
}

void BonusHint::Update() {
    if (ctx().time().realtime < nextAt_) return;
    Refresh();
}

void BonusHint::Refresh() {
    Context& c = ctx();
    nextAt_ = c.time().realtime + 0.25;
    Text* t = text.get();
    GameObject* p = pill.get();
    if (!t || !p) return;
    MenuController* m = menu.get();
    const bool guided = m && m->isThisFirstPlay;
    // The pill itself stays; only its picture and words go, so this keeps running.
    if (auto* img = p->GetComponent<Image>()) img->enabled = !guided;
    t->enabled = !guided;
    if (guided) return;
    const bool canAsk = CanAsk(c);
    if (auto* img = p->GetComponent<Image>()) img->raycastTarget = canAsk;
    std::string s;
    if (canAsk) {
        s = CLanguageControl::GetText(c, TextCode::BONUS_HINT_ASK);
    } else if (const long long left = SecondsToNextBonus(c); left == 0) {
        s = CLanguageControl::GetText(c, TextCode::BONUS_HINT_READY);
    } else {
        s = CLanguageControl::Fill(CLanguageControl::GetText(c, TextCode::BONUS_HINT_NEXT_IN), {{"time", Span(c, left)}});
    }
    if (s != t->text) {
        t->text = s;
        LanguageCode::ApplyFont(c, t);
    }
}

}  // namespace cb
