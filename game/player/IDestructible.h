#pragma once

namespace game {

// Something a strike or a grenade wrecks outright (a vehicle): the destructibles of the level
// implement it; the grenade calls it on what it finds tagged "Vehicle".
class IDestructible {
public:
    virtual void Destroy() = 0;

protected:
    ~IDestructible() = default;
};

} // namespace game
