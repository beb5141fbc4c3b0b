#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/player/Character.h"

#include <cstdint>

namespace game {

// The desktop HUD's counts: the held weapon's cartridges ("12 / 30"), the profile's grenades and aid
// packs. A text is rewritten only when its count changes.
class CharacterHud : public engine::Component {
public:
    engine::Ref<Character> character; // the scene's character when unset
    engine::Ref<engine::Text> ammunitionText;
    engine::Ref<engine::Text> grenadesText;
    engine::Ref<engine::Text> aidPacksText;

    void Start() override;
    void LateUpdate() override;

    STRIKE_REFLECT(CharacterHud, engine::Component) {
        r.Field("character", &CharacterHud::character);
        r.Field("ammunitionText", &CharacterHud::ammunitionText);
        r.Field("grenadesText", &CharacterHud::grenadesText);
        r.Field("aidPacksText", &CharacterHud::aidPacksText);
    }

private:
    static constexpr std::int64_t kUnset = INT64_MIN;
    std::int64_t shownAmmunition_ = kUnset;
    std::int64_t shownGrenades_ = kUnset;
    std::int64_t shownAidPacks_ = kUnset;
};

} // namespace game
