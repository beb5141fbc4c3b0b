/*
 * Collects the 2D layer as shared vertex and index arrays plus a list of commands that each cover
 * a run of indices. The Add methods drop what cannot be seen, cut the rest to the clip when one is
 * set, and call Reserve before appending indices. Consecutive shapes with the same texture and
 * shading extend the last command, so painter's order survives while draw calls stay few.
 */
#include "engine/render/UiDrawList.h"

#include <algorithm>

namespace engine {

// Must run before the caller appends its indices, because a new command starts at the current end
// of the index array. Exactly indexCount indices have to follow.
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

bool UiDrawList::ClipQuad(Rect& r, Rect& uv) const {
    const float x0 = std::max(r.xMin(), clip_.xMin()), x1 = std::min(r.xMax(), clip_.xMax());
    const float y0 = std::max(r.yMin(), clip_.yMin()), y1 = std::min(r.yMax(), clip_.yMax());
    if (x0 >= x1 || y0 >= y1) return false;
    // Texture coordinates keep their place on screen: the same fractions are cut from them.
    auto u = [&](float x) { return uv.xMin() + (x - r.xMin()) / r.width * uv.width; };
    // Both helpers read r and uv by reference, so uv is replaced first and r after it. A quad from
    // x 0 to 100 cut at 25 has its left u moved a quarter of the way across.
    auto v = [&](float y) { return uv.yMin() + (y - r.yMin()) / r.height * uv.height; };
    uv = Rect::MinMaxRect(u(x0), v(y0), u(x1), v(y1));
    r = Rect::MinMaxRect(x0, y0, x1, y1);
    return true;
}

void UiDrawList::AddQuad(const Rect& rect, const Rect& uvRect, Color32 color, const Texture* texture,
                         UiShading shading) {
    if (rect.width == 0 || rect.height == 0 || color.a == 0) return;
    Rect r = rect, uv = uvRect;
    if (clipping_ && !ClipQuad(r, uv)) return;
    Reserve(texture, shading, 6);
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({{r.xMin(), r.yMin()}, {uv.xMin(), uv.yMin()}, color});
    vertices.push_back({{r.xMin(), r.yMax()}, {uv.xMin(), uv.yMax()}, color});
    vertices.push_back({{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, color});
    vertices.push_back({{r.xMax(), r.yMin()}, {uv.xMax(), uv.yMin()}, color});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiDrawList::AddQuads(const UiVertex* quadVertices, size_t quadCount, const Texture* texture, UiShading shading) {
    if (quadCount == 0) return;
    if (clipping_) {
        // Corners 0 and 2 are opposite, so they rebuild the rectangle; the colour comes from
        // vertex 0 and is used for the whole quad.
        for (size_t q = 0; q < quadCount; ++q) {
            const UiVertex& a = quadVertices[q * 4];
            const UiVertex& c = quadVertices[q * 4 + 2];
            AddQuad(Rect::MinMaxRect(a.position.x, a.position.y, c.position.x, c.position.y),
                    Rect::MinMaxRect(a.uv.x, a.uv.y, c.uv.x, c.uv.y), a.color, texture, shading);
        }
        return;
    }
    Reserve(texture, shading, static_cast<uint32_t>(quadCount * 6));
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), quadVertices, quadVertices + quadCount * 4);
    for (size_t q = 0; q < quadCount; ++q, base += 4)
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiDrawList::AddFan(const Vector2* points, const Vector2* uvs, int count, Color32 color, const Texture* texture) {
    if (count < 3 || color.a == 0) return;
    if (clipping_) {
        AddClippedFan(points, uvs, count, color, texture);
        return;
    }
    // A fan of n points makes n - 2 triangles: 5 points give 3 triangles and 9 indices.
    Reserve(texture, UiShading::Plain, static_cast<uint32_t>(count - 2) * 3);
    const auto base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < count; ++i) vertices.push_back({points[i], uvs[i], color});
    for (int i = 1; i + 1 < count; ++i)
        indices.insert(indices.end(), {base, base + static_cast<uint32_t>(i), base + static_cast<uint32_t>(i + 1)});
}

void UiDrawList::AddClippedFan(const Vector2* points, const Vector2* uvs, int count, Color32 color,
                               const Texture* texture) {
    // The convex polygon cut by each edge of the clip in turn; each cut adds at most one point.
    constexpr int kMax = 32;
    // Four cuts can add four points, so 28 points at the start still fit the 32 slots; a longer
    // fan adds nothing while a clip is set.
    if (count > kMax - 4) return;
    Vector2 p[2][kMax], t[2][kMax];
    int n = count;
    for (int i = 0; i < n; ++i) {
        p[0][i] = points[i];
        t[0][i] = uvs[i];
    }
    int from = 0;
    for (int edge = 0; edge < 4 && n >= 3; ++edge) {
        auto inside = [&](Vector2 q) {
            switch (edge) {
            case 0: return q.x >= clip_.xMin();
            case 1: return q.x <= clip_.xMax();
            case 2: return q.y >= clip_.yMin();
            default: return q.y <= clip_.yMax();
            }
        };
        // Gives the fraction of the way from a to b at which the edge is crossed: a.x 4, b.x 16
        // and a left edge at 10 give 0.5. It is called when just one end is inside, so the divisor
        // is not zero.
        auto cut = [&](Vector2 a, Vector2 b) {
            switch (edge) {
            case 0: return (clip_.xMin() - a.x) / (b.x - a.x);
            case 1: return (clip_.xMax() - a.x) / (b.x - a.x);
            case 2: return (clip_.yMin() - a.y) / (b.y - a.y);
            default: return (clip_.yMax() - a.y) / (b.y - a.y);
            }
        };
        // The two buffers swap roles after each edge, so a cut reads the complete result of the
        // one before.
        const int to = 1 - from;
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const Vector2 a = p[from][i], b = p[from][(i + 1) % n];
            const Vector2 ta = t[from][i], tb = t[from][(i + 1) % n];
            const bool ina = inside(a), inb = inside(b);
            if (ina) {
                p[to][m] = a;
                t[to][m++] = ta;
            }
            if (ina != inb && m < kMax) {
                const float k = cut(a, b);
                p[to][m] = a + (b - a) * k;
                t[to][m++] = ta + (tb - ta) * k;
            }
        }
        n = m;
        from = to;
    }
    if (n < 3) return;
    const bool was = clipping_;
    // With clipping left on, AddFan would come straight back here; the flag is restored for later
    // shapes.
    clipping_ = false;
    AddFan(p[from], t[from], n, color, texture);
    clipping_ = was;
}

} // namespace engine
