#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Transform;
} // namespace engine

namespace kits::rig {

// The end of the barrel: where shots leave, the flash and the report they make.
class MuzzleBehaviour : public engine::Component {
public:
    // Shows the flash of one shot.
    virtual void Effect() = 0;
    virtual engine::Transform* GetSocket() const = 0;
    // The gunshot heard with this muzzle fitted; null keeps the weapon's own.
    virtual const engine::AudioClip* GetAudioClipFire() const = 0;
    virtual const engine::Sprite* GetSprite() const = 0;

    STRIKE_REFLECT(MuzzleBehaviour, engine::Component) {}
};

} // namespace kits::rig
