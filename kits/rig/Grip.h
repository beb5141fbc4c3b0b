#pragma once
#include "kits/rig/GripBehaviour.h"

namespace kits::rig {

// A foregrip: only its look and its HUD image.
class Grip : public GripBehaviour {
public:
    const engine::Sprite* sprite = nullptr;

    const engine::Sprite* GetSprite() const override { return sprite; }

    STRIKE_REFLECT(Grip, GripBehaviour) { r.Field("sprite", &Grip::sprite); }
};

} // namespace kits::rig
