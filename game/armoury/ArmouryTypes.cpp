/*
 * Adds the armoury's components, its attachment kit asset and that asset's record to the shared
 * type registry. Each class describes its own fields and methods through its reflection block, so
 * only the class itself is named here. A new armoury class that scenes or assets are to use needs
 * its line in this list.
 */
#include "game/armoury/ArmouryTypes.h"

#include "engine/content/Reflect.h"
#include "game/armoury/HudWeaponElement.h"
#include "game/armoury/ImageWeapon.h"
#include "game/armoury/SelectCategory.h"
#include "game/armoury/SelectWeapon.h"
#include "game/armoury/TextAIDCurrent.h"
#include "game/armoury/TextAmmunitionCurrent.h"
#include "game/armoury/TextAmmunitionTotal.h"
#include "game/armoury/TextGrenadesCurrent.h"
#include "game/armoury/WeaponAttachmentKits.h"
#include "game/armoury/WeaponAttachmentManager.h"
#include "game/armoury/WeaponDispenser.h"
#include "game/armoury/WeaponModify.h"
#include "game/armoury/WeaponShopBrowser.h"
#include "game/armoury/WeaponShopInfo.h"
#include "game/armoury/WeaponShopUI.h"
#include "game/armoury/WeaponView3D.h"

namespace game {

void RegisterArmouryTypes() {
    auto& r = engine::content::TypeRegistry::Get();
    r.Register<WeaponAttachmentManager>();
    // A plain record rather than an asset or component: WeaponAttachmentKits holds these by value
    // in its _kits list.
    r.Register<WeaponAttachmentKit>();
    r.Register<WeaponAttachmentKits>();
    // Abstract, because Tick is pure virtual, yet registered since the image and text elements
    // below name it as their reflected base and share its character field.
    r.Register<HudWeaponElement>();
    r.Register<ImageWeapon>();
    r.Register<TextAmmunitionCurrent>();
    r.Register<TextAmmunitionTotal>();
    r.Register<TextGrenadesCurrent>();
    r.Register<TextAIDCurrent>();
    r.Register<SelectCategory>();
    r.Register<SelectWeapon>();
    r.Register<WeaponShopBrowser>();
    r.Register<WeaponView3D>();
    r.Register<WeaponShopUI>();
    r.Register<WeaponShopInfo>();
    r.Register<WeaponModify>();
    r.Register<WeaponDispenser>();
}

} // namespace game
