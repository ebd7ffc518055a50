/*
 * Runs the popup that offers another game. Awake finds the two buttons by name, connects them and
 * lays them out according to whether the platform names a download page. Both actions play the
 * touch sound first; the download action then records the press and opens the page, while the
 * close action asks the MenuController to hide the popup by its object's name.
 */
#include "game/menu/WendlopDownload.h"

#include "engine/Context.h"
#include "game/menu/MenuController.h"
#include "game/play/CDefine.h"
#include "game/shell/AudioPlayer.h"

namespace cb {

namespace {
// Null when the popup has no child of that name or the child is no button; Awake then leaves that
// button unconnected.
Button* ButtonOf(GameObject* popup, const char* name) {
    GameObject* o = popup->FindChild(name);
    return o ? o->GetComponent<Button>() : nullptr;
}
}  // namespace

void WendlopDownload::Awake() {
    GameObject* self = gameObject();
    const std::string clone = CDefine::CLONE;
    // CloseButtonAction passes this name to HideMyPopup, which goes by the popup's plain name, so
    // the marker of a copied object has to be cut out.
    if (auto at = self->name.find(clone); at != std::string::npos) self->name.erase(at, clone.size());
    Menu();
    // The listeners hold a handle instead of `this`, so a press after this object is gone finds
    // null and does nothing.
    Handle<WendlopDownload> me(this);
    if (Button* b = ButtonOf(self, CDefine::DOWNLOAD_BUTTON)) {
        downloadButton = Handle<Button>(b);
        // Clearing first keeps one press from acting twice if listeners were already attached.
        b->RemoveAllListeners();
        b->AddListener([me] {
            if (WendlopDownload* w = me.get()) w->DownloadButtonAction();
        });
    }
    const bool noPage = ctx().platform().downloadLink.empty();
    // A build without the page offers no button that leads nowhere; close
    // then stands alone in the middle.
    if (noPage && downloadButton) downloadButton->gameObject()->SetActive(false);
    if (Button* b = ButtonOf(self, CDefine::CLOSE_BUTTON)) {
        closeButton = Handle<Button>(b);
        // The template places this button in the right half of a two-button row; x = 0 is the
        // popup's centre.
        if (noPage) b->gameObject()->transform.localPosition.x = 0;
        b->RemoveAllListeners();
        b->AddListener([me] {
            if (WendlopDownload* w = me.get()) w->CloseButtonAction();
        });
    }
}

// Looks the controller up by tag and keeps it in a handle. An empty handle triggers a new search
// on the next call, so a controller that appears later is still found; until then the result is
// null.
MenuController* WendlopDownload::Menu() {
    if (!menuController)
        if (GameObject* o = ctx().FindWithTag(CDefine::TAG_MENU_CONTROLLER))
            menuController = Handle<MenuController>(o->GetComponent<MenuController>());
    return menuController.get();
}

void WendlopDownload::PlayTouch() {
    if (AudioPlayer* a = AudioPlayer::Shared(ctx())) a->PlayInstance(item_touch_sound, 1);
}

void WendlopDownload::DownloadButtonAction() {
    Context& c = ctx();
    PlayTouch();
    // The press is recorded first: the popup is never offered again, even
    // when the page cannot be opened. It stays open.
    MenuController::SetWendlopDownloadTouchValue(c);
    const std::string& link = c.platform().downloadLink;
    if (!link.empty()) c.OpenLink(link);
}

void WendlopDownload::CloseButtonAction() {
    PlayTouch();
    if (MenuController* m = Menu()) m->HideMyPopup(gameObject()->name);
}

}  // namespace cb
