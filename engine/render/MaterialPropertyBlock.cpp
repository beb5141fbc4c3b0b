/*
 * Stores colour overrides by property name in two optional slots. Both base names lead to the same
 * slot, so setting _Color and then _BaseColor keeps only the second value.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include "engine/platform/Log.h"

#include <string>

namespace engine {
namespace {
bool IsBase(std::string_view name) { return name == "_Color" || name == "_BaseColor"; }
bool IsEmission(std::string_view name) { return name == "_EmissionColor"; }
} // namespace

void MaterialPropertyBlock::SetColor(std::string_view name, Color value) {
    if (IsBase(name)) baseColor = value;
    else if (IsEmission(name)) emissionColor = value;
    else
        Log::Error("material property " + std::string(name) +
                   " is not known; use _Color, _BaseColor or _EmissionColor");
}

// Returns nullopt for an unknown name as well as for a known one that is unset, and logs neither.
std::optional<Color> MaterialPropertyBlock::GetColor(std::string_view name) const {
    if (IsBase(name)) return baseColor;
    if (IsEmission(name)) return emissionColor;
    return std::nullopt;
}

void MaterialPropertyBlock::Clear() {
    baseColor.reset();
    emissionColor.reset();
}

} // namespace engine
