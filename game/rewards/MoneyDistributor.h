#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "game/interaction/IChangable.h"

#include <cstdint>
#include <string>

namespace game {

// A money bag lying in a level: the player walking into its trigger is paid once, the bag hides and
// the level's bag counter updates. Its collected state is saved with the level.
class MoneyDistributor : public engine::Component, public IChangable {
public:
    int32_t _moneyAmount = 0;
    const engine::AudioClip* _clip = nullptr;
    std::string _interactMessage = "Message.Money";
    char _specialSign = '$';
    engine::Color _color{0, 1, 0, 1};

    // True once collected (or restored as collected).
    bool IsActivated = false;

    int32_t Money() const { return _moneyAmount; }
    bool IsActive() const override { return IsActivated; }
    // Restores the saved state: a collected bag stays hidden; restoring pays nothing.
    void Change(bool state) override;
    // Collects the bag; a second call (another collider in the same step) pays nothing.
    void Collect();

    void OnTriggerEnter(engine::Collider& other) override;

    STRIKE_REFLECT(MoneyDistributor, engine::Component) {
        r.Field("_moneyAmount", &MoneyDistributor::_moneyAmount);
        r.Field("_clip", &MoneyDistributor::_clip);
        r.Field("_interactMessage", &MoneyDistributor::_interactMessage);
        r.Field("_specialSign", &MoneyDistributor::_specialSign);
        r.Field("_color", &MoneyDistributor::_color);
        r.Method("Collect", &MoneyDistributor::Collect);
    }
};

} // namespace game
