#pragma once
#include "engine/content/Reflect.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// A set of layers: bit i stands for layer i (0..31). Reads and writes as its int value, like the
// masks authored in content and the masks the queries take.
struct LayerMask {
    int32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int32_t bits) : value(bits) {}
    constexpr operator int32_t() const { return value; }

    static constexpr int kLayerCount = 32;

    // The layer with this name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The name of a layer; empty when it has none or is outside 0..31.
    static const std::string& LayerToName(int layer);
    // Mask of the named layers. An unknown name is logged and adds nothing.
    template <class... Names>
    static int32_t GetMask(const Names&... names) {
        if constexpr (sizeof...(Names) == 0) {
            return 0;
        } else {
            const std::string_view list[] = {std::string_view(names)...};
            return GetMask(std::span<const std::string_view>(list));
        }
    }
    static int32_t GetMask(std::span<const std::string_view> names);

    // Names a layer (the project's layer table); refuses numbers outside 0..31 and names in use
    // by another layer. An empty name clears it.
    static bool SetLayerName(int layer, std::string name);
    // Back to the built-in table: "Default", "TransparentFX", "Ignore Raycast", "Water", "UI".
    static void ResetLayerNames();
};

namespace content {
template <>
struct ValueTraits<LayerMask> {
    static ValueDesc Make() { return detail::Plain(ValueKind::Int32, "LayerMask"); }
};
} // namespace content

static_assert(sizeof(LayerMask) == sizeof(int32_t), "authored as a plain int");

} // namespace engine
