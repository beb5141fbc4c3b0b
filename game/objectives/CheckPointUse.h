#pragma once
#include "engine/content/Reflect.h"
#include "game/objectives/CheckPoint.h"

namespace game {

// A checkpoint completed by an interactable: its Use is called when the interaction is done.
class CheckPointUse : public CheckPoint {
public:
    void Use() { CheckPoint::CheckPointUse(); }

    STRIKE_REFLECT(CheckPointUse, CheckPoint) { r.Method("Use", &CheckPointUse::Use); }
};

} // namespace game
