#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/SceneContextState.h"
#include "game/flow/PlayerSaves.h"
#include "game/interaction/ChanagableEnvironmentScene.h"
#include "game/persistence/Guid.h"
#include "game/persistence/SaveRecords.h"
#include "game/player/Character.h"
#include "game/shop/AIDPackDataContainer.h"
#include "game/shop/GrenadesDataContainer.h"
#include "game/shop/MasterWeaponContainer.h"
#include "kits/rig/InventoryBehaviour.h"

#include <string>

namespace game {

// The level scene's context, one per level scene. At the level start it equips the character from
// the profile, restores the level from the level's own file (named by the level's Guid text) or
// starts it fresh, and tells analytics which of the two it was. Save writes the level file and then
// the profile; a replay deletes the level file. The flow reads whether the running level started
// from its file as SceneContext::IsLoadedData().
class SceneContext : public engine::Component, public SceneContextState {
public:
    engine::Ref<PlayerSaves> _playerScore;
    engine::Ref<kits::rig::InventoryBehaviour> _inventory;
    const game::MasterWeaponContainer* _masterWeaponContainer = nullptr;
    const GrenadesDataContainer* _grenadesDataContainer = nullptr;
    const AIDPackDataContainer* _aidPackDataContainer = nullptr;
    // Empty: the character on the checkpoint service's player body (a template copy's root).
    engine::Ref<Character> _character;
    // The scene's changeable objects, saved with the level; empty: none are kept.
    engine::Ref<ChanagableEnvironmentScene> _environmentController;

    const game::MasterWeaponContainer* MasterWeaponContainer() const { return _masterWeaponContainer; }
    // The level's file name (its Guid text); empty when the scene runs outside a level of the list.
    const std::string& Name() const { return _name; }

    // Writes the level file, then the profile.
    void Save();

    void Start() override;

    STRIKE_REFLECT(SceneContext, engine::Component) {
        r.Field("_playerScore", &SceneContext::_playerScore);
        r.Field("_inventory", &SceneContext::_inventory);
        r.Field("_masterWeaponContainer", &SceneContext::_masterWeaponContainer);
        r.Field("_grenadesDataContainer", &SceneContext::_grenadesDataContainer);
        r.Field("_aidPackDataContainer", &SceneContext::_aidPackDataContainer);
        r.Field("_character", &SceneContext::_character);
        r.Field("_environmentController", &SceneContext::_environmentController);
        r.Method("Save", &SceneContext::Save);
    }

private:
    void ReplayLevel();
    // A weapon dispenser of the level handed one out: it is kept among the level's picked-up weapons.
    void OnWeaponTaken(const WeaponData& weapon);
    void EquipWeapons();
    void LoadLevel();

    std::string _name;
    Guid _levelGuid;
    bool _hasLevel = false;
};

} // namespace game
