/*
 * Supplies one shared fallback material, built on the first call and then returned by reference.
 */
#include "engine/render/Material.h"

namespace engine {

const Material& Material::Default() {
    static const Material m = [] {
        Material d;
        d.color = {0.75f, 0.75f, 0.75f, 1};
        d.SetAssetPath("builtin/default-material");
        return d;
    }();
    return m;
}

} // namespace engine
