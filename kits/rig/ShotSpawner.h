#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Template;
class Transform;
} // namespace engine

namespace kits::rig {

class WeaponBehaviour;

// One pellet of a shot, as the weapon hands it over: a bullet is launched from the player camera
// along `rotation` (the camera's aim turned by the spread) with `impulse`.
struct Shot {
    engine::Vector3 origin;      // the player camera's position
    engine::Quaternion rotation; // the bullet's rotation; its forward is the flight direction
    engine::Vector3 direction;   // rotation * forward
    engine::Vector3 muzzle;      // where the flash is, for effects that start at the barrel
    float impulse = 0;           // speed along the direction
    const engine::Template* bullet = nullptr;
    engine::Transform* shooter = nullptr; // the character's transform
    WeaponBehaviour* weapon = nullptr;
};

// Receives every pellet the weapons fire; the projectiles provide it. With none set, shots spawn nothing.
class ShotSpawner {
public:
    virtual void SpawnShot(const Shot& shot) = 0;

protected:
    ~ShotSpawner() = default;
};

} // namespace kits::rig
