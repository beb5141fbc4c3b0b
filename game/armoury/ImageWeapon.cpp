#include "game/armoury/ImageWeapon.h"

#include "engine/core/GameObject.h"
#include "kits/rig/GripBehaviour.h"
#include "kits/rig/LaserBehaviour.h"
#include "kits/rig/MagazineBehaviour.h"
#include "kits/rig/MuzzleBehaviour.h"
#include "kits/rig/ScopeBehaviour.h"
#include "kits/rig/Weapon.h"

namespace game {

namespace {

// Touches the image only where it changes, so that a steady HUD rebuilds nothing.
void Show(engine::Image* image, const engine::Sprite* sprite, bool forceHidden = false) {
    if (!image) return;
    if (image->sprite != sprite) image->sprite = sprite;
    const bool shown = sprite != nullptr && !forceHidden;
    if (image->enabled() != shown) image->SetEnabled(shown);
}

template <class T>
const engine::Sprite* SpriteOf(const T* attachment) {
    return engine::IsAlive(attachment) ? attachment->GetSprite() : nullptr;
}

} // namespace

void ImageWeapon::Awake() { gameObject()->GetComponentsInChildren(images_, true); }

void ImageWeapon::Tick() {
    for (engine::Image* image : images_)
        if (engine::IsAlive(image) && image->color != imageColor) image->color = imageColor;

    const kits::rig::WeaponBehaviour* weapon = Equipped();
    attachmentManagerBehaviour = weapon ? weapon->GetAttachmentManager() : nullptr;
    const kits::rig::WeaponAttachmentManagerBehaviour* manager = attachmentManagerBehaviour.get();
    const auto* body = dynamic_cast<const kits::rig::Weapon*>(weapon);
    Show(imageWeaponBody.get(), body ? body->GetSpriteBody() : nullptr);

    const kits::rig::ScopeBehaviour* sight = manager ? manager->GetEquippedScopeDefault() : nullptr;
    const kits::rig::ScopeBehaviour* scope = manager ? manager->GetEquippedScope() : nullptr;
    Show(imageWeaponScopeDefault.get(), SpriteOf(sight));
    // The built-in sight in use is drawn once, by its own image.
    Show(imageWeaponScope.get(), SpriteOf(scope), !scope || scope == sight);
    // The magazine in use: the manager's, or the weapon's own when the manager lists none.
    const kits::rig::MagazineBehaviour* magazine =
        body ? body->GetMagazine() : (manager ? manager->GetEquippedMagazine() : nullptr);
    Show(imageWeaponMagazine.get(), SpriteOf(magazine));
    Show(imageWeaponLaser.get(), manager ? SpriteOf(manager->GetEquippedLaser()) : nullptr);
    Show(imageWeaponGrip.get(), manager ? SpriteOf(manager->GetEquippedGrip()) : nullptr);
    Show(imageWeaponMuzzle.get(), manager ? SpriteOf(manager->GetEquippedMuzzle()) : nullptr);
}

} // namespace game
