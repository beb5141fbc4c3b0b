#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/shop/WeaponData.h"

namespace game {

class WeaponAttachmentManager;

// One catalogue weapon's attachments: a template copied under the weapon object, its root carrying
// the weapon's attachment manager and its children the scopes, muzzles, lasers and grips.
struct WeaponAttachmentKit {
    const WeaponData* _weapon = nullptr;
    std::shared_ptr<const engine::Template> _attachments;

    STRIKE_RECORD(WeaponAttachmentKit) {
        r.Field("_weapon", &WeaponAttachmentKit::_weapon);
        r.Field("_attachments", &WeaponAttachmentKit::_attachments);
    }
};

// The armoury's attachments of every catalogue weapon. The weapon templates stay those of the rig;
// the game fits each copy it makes (the shop's display, the level's inventory, a dispenser) with
// its weapon's kit.
class WeaponAttachmentKits final : public engine::Asset {
public:
    // Where the game's kits are.
    static constexpr const char* kPath = "assets/armoury/AttachmentKits";

    std::vector<WeaponAttachmentKit> _kits;

    // The kit of the weapon; null when it has none.
    const engine::Template* KitOf(const WeaponData& weapon) const;
    // The weapon object's attachment manager: the one it has, or the one of its kit copied under it
    // now (from the running content's kits); null when the weapon has neither.
    static WeaponAttachmentManager* Fit(engine::GameObject& weaponObject, const WeaponData& weapon);

    STRIKE_REFLECT(WeaponAttachmentKits, engine::Asset) { r.Field("_kits", &WeaponAttachmentKits::_kits); }
};

} // namespace game
