/*
 * Fills a popup with the picture and sentence of the current city's target level. Waking finds the
 * two components by child name, and the setup call then writes to them, so it has to come after
 * waking. A component that was not found is skipped and the other is still filled.
 */
#include "game/progression/CityTargetBuildingPopupManager.h"

#include "engine/Context.h"
#include "game/play/CDefine.h"
#include "game/progression/ProgressionTexts.h"
#include "game/progression/StageDataManager.h"
#include "game/shell/LanguageCode.h"

namespace cb {

void CityTargetBuildingPopupManager::Awake() {
    if (GameObject* o = gameObject()->FindChild(CDefine::DESCRIPTION_TEXT))
        descriptionTxt = Handle<Text>(o->GetComponent<Text>());
    if (GameObject* o = gameObject()->FindChild("Brick Image")) brickImage = Handle<Image>(o->GetComponent<Image>());
}

void CityTargetBuildingPopupManager::CityTargetSetup() {
    Context& c = ctx();
    const int level = StageDataManager::ReturnTargetLevel(c);
    if (Image* img = brickImage.get()) {
        img->sprite = StageDataManager::ReturnSpriteImage(c, CDefine::ReturnLevelValue(level));
        img->color = {1, 1, 1, 1};
    }
    if (Text* t = descriptionTxt.get()) {
        t->text = ProgressionTexts::CityTarget(c, level);
        LanguageCode::ApplyFont(c, t);
    }
}

}  // namespace cb
