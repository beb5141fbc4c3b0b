#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "kits/rig/LaserBehaviour.h"

namespace kits::rig {

// A laser or a flashlight: its beam object is shown while it is on.
class Laser : public LaserBehaviour {
public:
    engine::Ref<engine::GameObject> beam;
    bool active = true; // on when fitted
    const engine::Sprite* sprite = nullptr;

    void Toggle() override;
    bool IsOn() const override { return active; }
    const engine::Sprite* GetSprite() const override { return sprite; }

    void Awake() override;

    STRIKE_REFLECT(Laser, LaserBehaviour) {
        r.Field("beam", &Laser::beam);
        r.Field("active", &Laser::active);
        r.Field("sprite", &Laser::sprite);
        r.Method("Toggle", &Laser::Toggle);
    }
};

} // namespace kits::rig
