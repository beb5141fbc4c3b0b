#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

namespace game {

// A blast as grenades and shells leave it: every fireball, flash and smoke puff below it starts at
// once, and the whole object is removed `lifetime` seconds later.
class ExplosionVisual : public engine::Component {
public:
    float lifetime = 4;

    void Start() override;

    STRIKE_REFLECT(ExplosionVisual, engine::Component) { r.Field("lifetime", &ExplosionVisual::lifetime); }

private:
    engine::Routine RemoveLater();
};

} // namespace game
