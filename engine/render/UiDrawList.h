#pragma once
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <vector>

namespace engine {

class Texture;

// How a UI command's texture is read: straight colour (tinted), or a glyph distance field.
enum class UiShading : uint8_t { Plain, Text };

struct UiVertex {
    Vector2 position; // window pixels, origin bottom left
    Vector2 uv;       // texture coordinates, v up
    Color32 color;
};

// Consecutive triangles drawn with one texture and shading.
struct UiDrawCommand {
    const Texture* texture = nullptr; // null: plain white
    UiShading shading = UiShading::Plain;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// The 2D layer of a frame in painter's order; filled each frame with capacities kept.
class UiDrawList {
public:
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
        clipping_ = false;
    }
    // While set, what is added is cut to this pixel rectangle, texture coordinates following (the
    // entries of a scrolled list inside their mask).
    void SetClip(const Rect& clip) {
        clip_ = clip;
        clipping_ = true;
    }
    void ClearClip() { clipping_ = false; }
    // An axis-aligned quad: pixel rectangle and the matching texture rectangle.
    void AddQuad(const Rect& rect, const Rect& uv, Color32 color, const Texture* texture = nullptr,
                 UiShading shading = UiShading::Plain);
    // Quads laid out beforehand: four vertices each, in AddQuad's order (a cached text layout).
    void AddQuads(const UiVertex* quadVertices, size_t quadCount, const Texture* texture = nullptr,
                  UiShading shading = UiShading::Plain);
    // A convex polygon given as a fan around its first point (radial fills).
    void AddFan(const Vector2* points, const Vector2* uvs, int count, Color32 color, const Texture* texture = nullptr);

private:
    void Reserve(const Texture* texture, UiShading shading, uint32_t indexCount);
    // Cuts the quad to the clip; false when nothing of it is left.
    bool ClipQuad(Rect& rect, Rect& uv) const;
    void AddClippedFan(const Vector2* points, const Vector2* uvs, int count, Color32 color, const Texture* texture);

    Rect clip_;
    bool clipping_ = false;
};

} // namespace engine
