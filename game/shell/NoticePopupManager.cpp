/*
 * Runs a notice whose confirm button works only while its box is ticked. agreeNotice holds the
 * state, and ShowAgreement redraws the box and button from it, so it must follow each change of
 * the flag. Agreement is stored only on confirming; ticking the box is merely logged.
 */
#include "game/shell/NoticePopupManager.h"

#include "engine/Context.h"
#include "game/play/CDefine.h"
#include "game/services/CAnalyticsManager.h"
#include "game/shell/AudioPlayer.h"

namespace cb {

namespace {
constexpr const char* kEvent = "Show_Notice_Popup";
constexpr const char* kParameter = "agreement";
}  // namespace

void NoticePopupManager::Awake() {
    if (Button* b = confirmButton.get()) b->AddListener([this] { ConfirmButtonAction(); });
    // Reset before the first drawing, so the popup starts unticked with its button disabled.
    agreeNotice = false;
    ShowAgreement();
}

void NoticePopupManager::ShowAgreement() {
    if (Image* img = checkImage.get()) img->sprite = agreeNotice ? checkSprite : unCheckSprite;
    if (Button* b = confirmButton.get()) {
        b->interactable = agreeNotice;
        if (auto* face = b->gameObject()->GetComponent<Image>()) face->color = agreeNotice ? confirmOn : confirmOff;
    }
}

void NoticePopupManager::PlayTouch() {
    if (AudioPlayer* a = AudioPlayer::Shared(ctx())) a->PlayInstance(item_touch_sound, 1);
}

void NoticePopupManager::CheckBoxButton() {
    PlayTouch();
    agreeNotice = !agreeNotice;
    ShowAgreement();
    CAnalyticsManager::Log(ctx(), kEvent, kParameter, agreeNotice ? "check" : "uncheck");
}

void NoticePopupManager::ConfirmButtonAction() {
    PlayTouch();
    // The button only answers while the box is ticked; the check stands
    // anyway, so nothing unticked is ever stored as agreed.
    if (agreeNotice) {
        ctx().prefs().SetInt(CDefine::NOTICE_POPUP_KEY, 1);
        CAnalyticsManager::Log(ctx(), kEvent, kParameter, "agree");
    }
    // The popup closes on either path; without a tick, the stored key keeps its earlier value.
    gameObject()->SetActive(false);
}

}  // namespace cb
