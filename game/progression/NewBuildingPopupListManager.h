#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/UI.h"

namespace cb {

// "Building_List": one row a building level of the current city, up to its
// highest, with the building's picture once reached or a placeholder.
class NewBuildingPopupListManager : public Behaviour {
public:
    bool isLoadedData = false;
    Handle<Text> titleTxt;                 // "Title Text"
    Handle<GameObject> contentTf;          // "Buildings": the rows
    // Builds one row under the content: child 0 its picture, child 1 its text.
    std::function<GameObject*(Context&, GameObject* parent, int index, int count)> buildingRowObj;
    std::string noCitySprite = "building_unknown";

    void Awake() override;
    // Each opening: the pictures of the levels reached so far.
    void UpdateUnlockedBuildingList();
    // The confirm button: the levels reached are acknowledged, the badge hides.
    void ConfirmButtonAction();

private:
    void LoadRows();
    void SetRowImage(GameObject* row, int index);
};

}  // namespace cb
