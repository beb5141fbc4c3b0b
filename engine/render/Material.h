#pragma once
#include "engine/content/Reflect.h"

namespace engine {

// How a surface looks: a base colour lit by the scene's light, an emission added regardless of
// light, or unlit (the base colour as it stands).
class Material : public Asset {
public:
    Color color = Color::white();
    Color emission = Color::black();
    bool unlit = false;

    // Light grey, lit: what renderers without a material show.
    static const Material& Default();

    STRIKE_REFLECT(Material, Asset) {
        r.Field("color", &Material::color);
        r.Field("emission", &Material::emission);
        r.Field("unlit", &Material::unlit);
    }
};

} // namespace engine
