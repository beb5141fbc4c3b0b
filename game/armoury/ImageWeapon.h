#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "game/armoury/HudWeaponElement.h"

namespace game {

// The held weapon drawn as a stack of images: the body and one image per attachment in use.
class ImageWeapon : public HudWeaponElement {
public:
    engine::Color imageColor = engine::Color::white(); // tint of every image on the element
    engine::Ref<engine::Image> imageWeaponBody;
    engine::Ref<engine::Image> imageWeaponGrip;
    engine::Ref<engine::Image> imageWeaponLaser;
    engine::Ref<engine::Image> imageWeaponMuzzle;
    engine::Ref<engine::Image> imageWeaponMagazine;
    engine::Ref<engine::Image> imageWeaponScope;
    engine::Ref<engine::Image> imageWeaponScopeDefault;
    // Of the held weapon, refreshed every frame.
    engine::Ref<kits::rig::WeaponAttachmentManagerBehaviour> attachmentManagerBehaviour;

    void Awake() override;
    void Tick() override;

    STRIKE_REFLECT(ImageWeapon, HudWeaponElement) {
        r.Field("imageColor", &ImageWeapon::imageColor);
        r.Field("imageWeaponBody", &ImageWeapon::imageWeaponBody);
        r.Field("imageWeaponGrip", &ImageWeapon::imageWeaponGrip);
        r.Field("imageWeaponLaser", &ImageWeapon::imageWeaponLaser);
        r.Field("imageWeaponMuzzle", &ImageWeapon::imageWeaponMuzzle);
        r.Field("imageWeaponMagazine", &ImageWeapon::imageWeaponMagazine);
        r.Field("imageWeaponScope", &ImageWeapon::imageWeaponScope);
        r.Field("imageWeaponScopeDefault", &ImageWeapon::imageWeaponScopeDefault);
    }

private:
    std::vector<engine::Image*> images_; // every image on the element, gathered once
};

} // namespace game
