#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "game/player/Character.h"

#include <memory>
#include <vector>

namespace game {

// For scenes without a level context (the test range): gives the character these weapons when the
// scene starts, holding `_equip`, as the level context does from the profile.
class CharacterStartWeapons : public engine::Component {
public:
    engine::Ref<Character> _character;
    std::vector<std::shared_ptr<const engine::Template>> _weapons;
    int _equip = 0;

    void Start() override;

    STRIKE_REFLECT(CharacterStartWeapons, engine::Component) {
        r.Field("_character", &CharacterStartWeapons::_character);
        r.Field("_weapons", &CharacterStartWeapons::_weapons);
        r.Field("_equip", &CharacterStartWeapons::_equip);
    }
};

} // namespace game
