/*
 * Gives a weapon copy its attachments by finding the kit listed for its catalogue entry and
 * copying that kit beneath it.
 */
#include "game/armoury/WeaponAttachmentKits.h"

#include "engine/content/AssetDatabase.h"
#include "game/armoury/WeaponAttachmentManager.h"

namespace game {

const engine::Template* WeaponAttachmentKits::KitOf(const WeaponData& weapon) const {
    // Weapons are matched by Guid, not by address. An entry without a template is passed over and
    // the search goes on.
    for (const WeaponAttachmentKit& kit : _kits)
        if (kit._weapon && kit._weapon->Guid() == weapon.Guid() && kit._attachments) return kit._attachments.get();
    return nullptr;
}

WeaponAttachmentManager* WeaponAttachmentKits::Fit(engine::GameObject& weaponObject, const WeaponData& weapon) {
    // Checked first, inactive objects included, so fitting a weapon twice returns the manager it
    // already has.
    if (auto* manager = weaponObject.GetComponentInChildren<WeaponAttachmentManager>(true)) return manager;
    engine::content::AssetDatabase* db = engine::content::AssetDatabase::current();
    const WeaponAttachmentKits* kits = db ? db->Load<WeaponAttachmentKits>(kPath) : nullptr;
    const engine::Template* kit = kits ? kits->KitOf(weapon) : nullptr;
    if (!kit) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*kit, weaponObject.transform());
    return copy ? copy->GetComponent<WeaponAttachmentManager>() : nullptr;
}

} // namespace game
