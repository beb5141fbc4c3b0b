#pragma once

namespace game {

// Implemented by components that react to the player's bullet itself rather than to damage: a
// panel that opens something when shot, a gallery target. The bullet finds it on the object it
// touched when that object carries the matching tag ("HitActivate", "GalleryTarget").
class BulletHitReceiver {
public:
    virtual void Hit() = 0;

protected:
    ~BulletHitReceiver() = default;
};

} // namespace game
