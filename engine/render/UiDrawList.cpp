#include "engine/render/UiDrawList.h"

namespace engine {

void UiDrawList::Reserve(const Texture* texture, UiShading shading, uint32_t indexCount) {
    if (commands.empty() || commands.back().texture != texture || commands.back().shading != shading) {
        UiDrawCommand c;
        c.texture = texture;
        c.shading = shading;
        c.firstIndex = static_cast<uint32_t>(indices.size());
        commands.push_back(c);
    }
    commands.back().indexCount += indexCount;
}

void UiDrawList::AddQuad(const Rect& r, const Rect& uv, Color32 color, const Texture* texture, UiShading shading) {
    if (r.width == 0 || r.height == 0 || color.a == 0) return;
    Reserve(texture, shading, 6);
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({{r.xMin(), r.yMin()}, {uv.xMin(), uv.yMin()}, color});
    vertices.push_back({{r.xMin(), r.yMax()}, {uv.xMin(), uv.yMax()}, color});
    vertices.push_back({{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, color});
    vertices.push_back({{r.xMax(), r.yMin()}, {uv.xMax(), uv.yMin()}, color});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiDrawList::AddFan(const Vector2* points, const Vector2* uvs, int count, Color32 color, const Texture* texture) {
    if (count < 3 || color.a == 0) return;
    Reserve(texture, UiShading::Plain, static_cast<uint32_t>(count - 2) * 3);
    const auto base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < count; ++i) vertices.push_back({points[i], uvs[i], color});
    for (int i = 1; i + 1 < count; ++i)
        indices.insert(indices.end(), {base, base + static_cast<uint32_t>(i), base + static_cast<uint32_t>(i + 1)});
}

} // namespace engine
