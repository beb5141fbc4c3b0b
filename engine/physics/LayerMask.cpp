/*
 * Keeps one table of 32 layer names, shared by the whole program, and turns names into layer
 * numbers or bit masks. Lookups scan the table, so a rename affects later lookups but not masks
 * already computed. Renaming keeps non-empty names unique, which makes each lookup unambiguous.
 */
#include "engine/physics/LayerMask.h"

#include "engine/platform/Log.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, LayerMask::kLayerCount> BuiltIn() {
    std::array<std::string, LayerMask::kLayerCount> names;
    names[0] = "Default";
    // Layer 3 stays unnamed.
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = BuiltIn();
    return names;
}

} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this test an empty name would match the first
    // of them, layer 3 in the built-in table.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[size_t(i)] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string kNone;
    return layer >= 0 && layer < kLayerCount ? Names()[size_t(layer)] : kNone;
}

int32_t LayerMask::GetMask(std::span<const std::string_view> names) {
    int32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) Log::Error("LayerMask.GetMask: no layer is named \"" + std::string(name) + "\"");
        else mask |= int32_t(1u << layer);
    }
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("layer " + std::to_string(layer) + " is outside 0..31: not named \"" + name + "\"");
        return false;
    }
    const int holder = NameToLayer(name);
    // Renaming a layer to its own name passes, and so does an empty name, since its lookup gives
    // -1.
    if (holder >= 0 && holder != layer) {
        Log::Error("layer name \"" + name + "\" already belongs to layer " + std::to_string(holder));
        return false;
    }
    Names()[size_t(layer)] = std::move(name);
    return true;
}

void LayerMask::ResetLayerNames() { Names() = BuiltIn(); }

} // namespace engine
