#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/UI.h"

namespace cb {

class MenuController;

// The how-to-play popup: a few pages of a picture with a sub-title and a
// description, paged by its confirm button ("Next", and "Close" on the last).
class HowToPlayPopupManager : public Behaviour {
public:
    Handle<MenuController> menuController;
    float f_popupWidth = 360;
    float f_popupHeight = 240;
    Handle<Text> subTitleTxt, descriptionTxt, confirmText;
    Handle<Image> contentsImage;
    // The pages' texts by their English wording, and their pictures.
    std::vector<std::string> s_tutorialSubTitles;
    std::vector<std::string> s_tutorialDescriptions;
    std::vector<std::string> tutorialImages;
    int i_buttonIndex = 1;
    std::string item_touch_sound = "item_touch";

    void Awake() override;
    void OnEnable() override;

    void UpdateContents(const std::string& buttonText);
    void ConfirmButtonAction(int i_index);
    int PageCount() const { return static_cast<int>(tutorialImages.size()); }

private:
    MenuController* Menu();
    // Every showing starts on the first page.
    void ShowFirstPage();
};

}  // namespace cb
