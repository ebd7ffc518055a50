/*
 * Announces a newly reached building level with a sound, its picture and its sentence. The child
 * components are found on waking and filled anew for the level passed in at each showing.
 */
#include "game/progression/NewBuildingPopupManager.h"

#include <algorithm>

#include "engine/Context.h"
#include "game/play/CDefine.h"
#include "game/progression/ProgressionTexts.h"
#include "game/progression/StageDataManager.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/LanguageCode.h"

namespace cb {

void NewBuildingPopupManager::Awake() {
    if (GameObject* o = gameObject()->FindChild(CDefine::DESCRIPTION_TEXT))
        descriptionTxt = Handle<Text>(o->GetComponent<Text>());
    if (GameObject* o = gameObject()->FindChild("Brick Image")) brickImage = Handle<Image>(o->GetComponent<Image>());
}

// The sound does not depend on the popup's parts: it plays if there is a shared audio player, even
// when the picture or text is missing.
void NewBuildingPopupManager::ShowNewBuildingImage(int level) {
    Context& c = ctx();
    if (AudioPlayer* a = AudioPlayer::Shared(c)) a->PlayInstance(new_building_sound, 1);
    if (Image* img = brickImage.get()) {
        img->sprite = StageDataManager::ReturnSpriteImage(c, CDefine::ReturnLevelValue(level));
        img->color = {1, 1, 1, 1};
    }
    if (Text* t = descriptionTxt.get()) {
        t->text = ProgressionTexts::NewBuilding(c, level);
        LanguageCode::ApplyFont(c, t);
    }
}

}  // namespace cb
