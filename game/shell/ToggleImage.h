#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/UI.h"

namespace cb {

// A switch of the settings popup: its picture and text show whether it is
// on or off. `m_Enabled` is true when the switch is off.
class ToggleImage : public Behaviour {
public:
    std::string OnSprite, OffSprite;
    Handle<Image> image;
    Handle<Text> text;
    int onCode = 0, offCode = 0;
    bool m_Enabled = false;

    void Awake() override;
    // The switch may have changed elsewhere (a key) since the popup last showed.
    void OnEnable() override;
    // Flips the switch; it takes effect at once.
    void Toggle();
    // Shows the picture and text of the current state.
    void Show();

protected:
    virtual bool Stored() = 0;
    virtual void Apply(bool off) = 0;
};

}  // namespace cb
