/*
 * Supplies a magazine's capacity and sprite from two reflected fields.
 */
#pragma once
#include "kits/rig/MagazineBehaviour.h"

namespace kits::rig {

// A magazine of a fixed size.
class Magazine : public MagazineBehaviour {
public:
    // Used when no other size is authored; this is the capacity, and nothing in this class counts
    // rounds down.
    int ammunitionTotal = 10;
    const engine::Sprite* sprite = nullptr;

    int GetAmmunitionTotal() const override { return ammunitionTotal; }
    const engine::Sprite* GetSprite() const override { return sprite; }

    STRIKE_REFLECT(Magazine, MagazineBehaviour) {
        r.Field("ammunitionTotal", &Magazine::ammunitionTotal);
        r.Field("sprite", &Magazine::sprite);
    }
};

} // namespace kits::rig
