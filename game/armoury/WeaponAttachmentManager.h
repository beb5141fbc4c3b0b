#pragma once
#include <cstdint>
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/Object.h"
#include "game/persistence/AccessoriesType.h"
#include "game/persistence/SaveRecords.h"
#include "kits/rig/GripBehaviour.h"
#include "kits/rig/LaserBehaviour.h"
#include "kits/rig/MagazineBehaviour.h"
#include "kits/rig/MuzzleBehaviour.h"
#include "kits/rig/ScopeBehaviour.h"
#include "kits/rig/WeaponAttachmentManagerBehaviour.h"

namespace game {

// The scopes, muzzles, lasers and flashlights, grips and magazines of one weapon object (each a child
// object of it): shows the chosen one of each kind, hides the others, and tells the character, the
// weapon and the HUD which are in use. List order is the attachment index of the profile and the
// workshop; index 0 of each list is what the weapon has without a purchase.
class WeaponAttachmentManager : public kits::rig::WeaponAttachmentManagerBehaviour {
public:
    bool scopeDefaultShow = true;
    engine::Ref<kits::rig::ScopeBehaviour> scopeDefaultBehaviour; // the built-in sight
    std::int32_t scopeIndex = -1;
    std::int32_t scopeIndexFirst = -1;
    bool scopeIndexRandom = false;
    std::vector<engine::Ref<kits::rig::ScopeBehaviour>> scopeArray;
    std::int32_t muzzleIndex = 0;
    bool muzzleIndexRandom = true;
    std::vector<engine::Ref<kits::rig::MuzzleBehaviour>> muzzleArray;
    std::int32_t laserIndex = -1;
    bool laserIndexRandom = true;
    std::vector<engine::Ref<kits::rig::LaserBehaviour>> laserArray;
    std::int32_t gripIndex = -1;
    bool gripIndexRandom = true;
    std::vector<engine::Ref<kits::rig::GripBehaviour>> gripArray;
    std::int32_t magazineIndex = 0;
    bool magazineIndexRandom = true;
    std::vector<engine::Ref<kits::rig::MagazineBehaviour>> magazineArray;

    // Results of the last selection.
    engine::Ref<kits::rig::ScopeBehaviour> scopeBehaviour;
    engine::Ref<kits::rig::MuzzleBehaviour> muzzleBehaviour;
    engine::Ref<kits::rig::LaserBehaviour> laserBehaviour;
    engine::Ref<kits::rig::GripBehaviour> gripBehaviour;
    engine::Ref<kits::rig::MagazineBehaviour> magazineBehaviour;

    // Item 0 of every kind the map leaves out (the magazine keeps its index), then the map's choices;
    // an index past a list leaves that kind without an attachment (the built-in sight for scopes).
    void SetAttachments(const SaveDictionary<AccessoriesType, std::int32_t>& activeAttachmentsIndex);
    // Makes the selection from the indexes and random flags.
    void Init();
    // Refills the scope, grip, muzzle and laser lists with the matching components under the weapon,
    // inactive ones included, in hierarchy order (the magazines are listed by hand).
    void CollectAttachments();

    const std::vector<engine::Ref<kits::rig::ScopeBehaviour>>& AvailableScopes() const { return scopeArray; }
    const std::vector<engine::Ref<kits::rig::MuzzleBehaviour>>& AvailableMuzzles() const { return muzzleArray; }
    const std::vector<engine::Ref<kits::rig::LaserBehaviour>>& AvailableLasersAndFlashlights() const {
        return laserArray;
    }
    const std::vector<engine::Ref<kits::rig::GripBehaviour>>& AvailableGrips() const { return gripArray; }

    kits::rig::ScopeBehaviour* GetEquippedScope() const override { return scopeBehaviour.get(); }
    kits::rig::ScopeBehaviour* GetEquippedScopeDefault() const override { return scopeDefaultBehaviour.get(); }
    kits::rig::MagazineBehaviour* GetEquippedMagazine() const override { return magazineBehaviour.get(); }
    kits::rig::MuzzleBehaviour* GetEquippedMuzzle() const override { return muzzleBehaviour.get(); }
    kits::rig::LaserBehaviour* GetEquippedLaser() const override { return laserBehaviour.get(); }
    kits::rig::GripBehaviour* GetEquippedGrip() const override { return gripBehaviour.get(); }

    void Awake() override;

    STRIKE_REFLECT(WeaponAttachmentManager, kits::rig::WeaponAttachmentManagerBehaviour) {
        r.Field("scopeDefaultShow", &WeaponAttachmentManager::scopeDefaultShow);
        r.Field("scopeDefaultBehaviour", &WeaponAttachmentManager::scopeDefaultBehaviour);
        r.Field("scopeIndex", &WeaponAttachmentManager::scopeIndex);
        r.Field("scopeIndexFirst", &WeaponAttachmentManager::scopeIndexFirst);
        r.Field("scopeIndexRandom", &WeaponAttachmentManager::scopeIndexRandom);
        r.Field("scopeArray", &WeaponAttachmentManager::scopeArray);
        r.Field("muzzleIndex", &WeaponAttachmentManager::muzzleIndex);
        r.Field("muzzleIndexRandom", &WeaponAttachmentManager::muzzleIndexRandom);
        r.Field("muzzleArray", &WeaponAttachmentManager::muzzleArray);
        r.Field("laserIndex", &WeaponAttachmentManager::laserIndex);
        r.Field("laserIndexRandom", &WeaponAttachmentManager::laserIndexRandom);
        r.Field("laserArray", &WeaponAttachmentManager::laserArray);
        r.Field("gripIndex", &WeaponAttachmentManager::gripIndex);
        r.Field("gripIndexRandom", &WeaponAttachmentManager::gripIndexRandom);
        r.Field("gripArray", &WeaponAttachmentManager::gripArray);
        r.Field("magazineIndex", &WeaponAttachmentManager::magazineIndex);
        r.Field("magazineIndexRandom", &WeaponAttachmentManager::magazineIndexRandom);
        r.Field("magazineArray", &WeaponAttachmentManager::magazineArray);
        r.Method("Init", &WeaponAttachmentManager::Init);
        r.Method("CollectAttachments", &WeaponAttachmentManager::CollectAttachments);
    }
};

} // namespace game
