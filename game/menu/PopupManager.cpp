#include "game/menu/PopupManager.h"

#include "engine/Context.h"
#include "game/menu/MenuController.h"
#include "game/menu/PopupTable.h"
#include "game/play/CDefine.h"
#include "game/shell/AudioPlayer.h"

namespace cb {

void PopupManager::Awake() {
    GameObject* self = gameObject();
    // A copy made from a template is named after the popup.
    const std::string clone = CDefine::CLONE;
    if (auto at = self->name.find(clone); at != std::string::npos) self->name.erase(at, clone.size());
    Menu();
    InitializeButtons();
    if (auto* rt = self->GetComponent<RectTransform>()) rt->size = {f_popupWidth, f_popupHeight};
}

void PopupManager::OnEnable() {
    // The first opening of the completed-tutorial notice applauds.
    if (opened_ || !awoken()) return;
    if (!gameObject()->activeInHierarchy()) return;
    if (!Menu() || !Menu()->IsOpen(gameObject()->name)) return;
    opened_ = true;
    if (gameObject()->name == CDefine::TUTORIAL_DONE)
        if (AudioPlayer* a = AudioPlayer::Shared(ctx())) a->PlayInstance(complete_Sound, 1);
}

MenuController* PopupManager::Menu() {
    if (!menuController)
        if (GameObject* o = ctx().FindWithTag(CDefine::TAG_MENU_CONTROLLER))
            menuController = Handle<MenuController>(o->GetComponent<MenuController>());
    return menuController.get();
}

float PopupManager::ReturnButtonSizeRatio() const {
    int buttons = 0;
    for (auto& ch : gameObject()->children())
        if (ch->GetComponent<Button>()) ++buttons;
    if (buttons == 1) return CDefine::ONE_BUTTON_RATIO;
    if (buttons == 2) return CDefine::TWO_BUTTON_RATIO;
    return CDefine::THREE_BUTTON_RATIO;
}

void PopupManager::InitializeButtons() {
    const float ratio = ReturnButtonSizeRatio();
    for (auto& ch : gameObject()->children()) {
        GameObject* o = ch.get();
        std::function<void()> action;
        if (o->name == CDefine::YES_BUTTON) action = [this] { YesButtonAction(); };
        else if (o->name == CDefine::NO_BUTTON) action = [this] { NoButtonAction(); };
        else if (o->name == CDefine::CONFIRM_BUTTON) action = [this] { ConfirmButtonAction(); };
        else continue;
        auto* button = o->GetComponent<Button>();
        if (!button) continue;
        button->AddListener(std::move(action));
        if (auto* rt = o->GetComponent<RectTransform>()) rt->size = {f_popupWidth * ratio, CDefine::POPUP_BUTTON_HEIGHT};
    }
}

void PopupManager::PlayTouch() {
    if (AudioPlayer* a = AudioPlayer::Shared(ctx())) a->PlayInstance(item_touch_sound, 1);
}

void PopupManager::YesButtonAction() {
    PlayTouch();
    if (MenuController* m = Menu()) m->PopupYesButtonAction(gameObject()->name);
}

void PopupManager::NoButtonAction() {
    PlayTouch();
    if (MenuController* m = Menu()) m->HideMyPopup(gameObject()->name);
}

void PopupManager::ConfirmButtonAction() {
    PlayTouch();
    MenuController* m = Menu();
    if (!m) return;
    if (const PopupEntry* e = FindPopupEntry(gameObject()->name); e && e->confirm) e->confirm(*m);
    else m->HideMyPopup(gameObject()->name);
}

void PopupManager::StackBackdrop(GameObject* backdrop, const std::vector<Handle<GameObject>>& open) {
    GameObject* top = nullptr;
    for (auto it = open.rbegin(); it != open.rend() && !top; ++it) top = it->get();
    if (!backdrop || !top || top->parent() != backdrop->parent() || !top->parent()) return;
    const auto& layers = top->parent()->children();
    const size_t n = layers.size();
    if (n >= 2 && layers[n - 1].get() == top && layers[n - 2].get() == backdrop) return;
    backdrop->SetAsLastSibling();
    top->SetAsLastSibling();
}

}  // namespace cb
