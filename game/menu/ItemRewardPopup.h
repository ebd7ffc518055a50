#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/UI.h"

namespace cb {

class MenuController;

// What the daily bonus and the gift popups share: a drawn item (1 undo,
// 2 remove, 3 upgrade) and quantity, its picture and description, and the
// grant that adds it to the stored counts.
class ItemRewardPopup : public Behaviour {
public:
    Handle<MenuController> menuController;
    float f_popupWidth = 360, f_popupHeight = 240;
    std::vector<std::string> itemSpriteArray{"icon_undo", "icon_remove", "icon_upgrade"};
    Handle<Text> descriptionTxt;   // the child "Description Text"
    Handle<Image> itemImage;       // the child CDefine::ITEM_IMAGE
    int i_itemNumber = 0, i_itemCount = 0;
    std::string get_items = "unlock";
    std::string item_touch_sound = "item_touch";

    void Awake() override;

    // The count key of an item number; "Error Occured" for a number that is no item.
    static std::string ReturnItemKey(int itemNumber);
    // Adds `count` of an item to its stored count, never past the largest
    // count; a number that is no item grants nothing. Returns whether it granted.
    static bool GrantItem(Context& ctx, int itemNumber, int count);
    // The description of `count` of an item in the language's word order.
    static std::string Describe(Context& ctx, int itemNumber, int count);
    // The item buttons show the stored counts again.
    static void RefreshItemButtons(Context& ctx);

protected:
    // Shows the drawn item and quantity.
    void ShowDrawn();
    void PlaySound(const std::string& clip);
};

}  // namespace cb
