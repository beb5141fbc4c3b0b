#pragma once
#include "engine/math/Color.h"

#include <optional>
#include <string_view>

namespace engine {

// Per-renderer overrides of material values. Known colour names: "_Color" and "_BaseColor" (the
// base colour), "_EmissionColor"; other names are refused with a log line.
class MaterialPropertyBlock {
public:
    void SetColor(std::string_view name, Color value);
    // The value set under name, if any.
    std::optional<Color> GetColor(std::string_view name) const;
    void Clear();
    bool isEmpty() const { return !baseColor && !emissionColor; }

    std::optional<Color> baseColor;
    std::optional<Color> emissionColor;
};

} // namespace engine
