/*
 * Finds the row's three named children as it wakes and keeps handles to their components, so the
 * city list can restyle the row without searching again.
 */
#include "game/progression/CityRowManager.h"

#include "engine/Context.h"

namespace cb {

void CityRowManager::Awake() {
    GameObject* self = gameObject();
    if (GameObject* o = self->FindChild("Status Image")) cityStatusImage = Handle<Image>(o->GetComponent<Image>());
    if (GameObject* o = self->FindChild("City Text")) stageNameText = Handle<Text>(o->GetComponent<Text>());
    if (GameObject* o = self->FindChild("Underbar Image")) cityUnderbarImage = Handle<Image>(o->GetComponent<Image>());
}

}  // namespace cb
