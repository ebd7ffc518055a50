#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/UI.h"

namespace cb {

// The menu controller of the in-game scene: popups, launch counting and the
// city's progress display. Popups and notices arrive with the menu; until
// then a popup asked for is recorded ("popup NAME") and left closed.
class MenuController : public Behaviour {
public:
    std::vector<Handle<GameObject>> popupObjList;  // open popups, in opening order
    bool isThisFirstPlay = false;
    int i_FirstPlayStep = 0;

    void Awake() override;

    void ShowPopup(const std::string& name);
    void HideMyPopup(const std::string& name);
    void UpdateStageInformation();
    void UpdateStageProgressData();
    void CheckPendingNotices();
    bool DailyBonusDue() const { return false; }
    std::vector<std::string> requested;
    Handle<Image> progressFill;  // the city's progress bar and its label
    Handle<Text> progressText;  // popups asked for while the popups are not built

    static int GetLaunchCount(Context& ctx);
    static void AddLaunchCount(Context& ctx);
    void FirsttimeToPlayGame();
};

}  // namespace cb
