#pragma once
#include "engine/Behaviour.h"

namespace cb {

// The floating "Combo xN" text from the second merge of a chain on.
class ComboEfffectManager : public Behaviour {
public:
    void PlayComboEffect(Vec2 v2TargetPosition);
};

}  // namespace cb
