/*
 * Draws shapes from signed distances. For each pixel, Paint asks a function how far the pixel
 * centre lies from the shape's edge, negative inside, and turns the answer into coverage and then
 * alpha. The public functions differ in the distance function they pass. Icons are put together
 * from segments, boxes, arcs and polygons, where the minimum of two distances joins shapes and the
 * maximum keeps only their overlap. Paint expects pixels, so Icon scales points down to icon units
 * and scales the resulting distance back up.
 */
#include "engine/ui/SpritePainter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct P {
    float x, y;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator*(P a, float s) { return {a.x * s, a.y * s}; }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float Len(P a) { return std::sqrt(Dot(a, a)); }

constexpr float kPi = 3.14159265358979f;

// Signed distances (negative inside) in the units of their arguments.
float Segment(P p, P a, P b, float halfWidth) {
    const P pa = p - a, ba = b - a;
    const float denom = Dot(ba, ba);
    // Clamping the projection to the segment gives round ends. If a and b coincide, h is 0 and the
    // shape becomes a disc around a.
    const float h = denom > 0 ? std::clamp(Dot(pa, ba) / denom, 0.0f, 1.0f) : 0.0f;
    return Len(pa - ba * h) - halfWidth;
}

float Box(P p, P centre, P half, float round) {
    // The box is shrunk by round and the distance then reduced by round, which rounds the corners
    // without growing the box. With half (10, 10) and round 2, the point (10, 0) gives q (2, -8),
    // so 2 + 0 - 2 = 0: on the edge.
    const P q{std::fabs(p.x - centre.x) - half.x + round, std::fabs(p.y - centre.y) - half.y + round};
    const P outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Len(outside) + std::min(std::max(q.x, q.y), 0.0f) - round;
}

// Convex polygon given counter-clockwise; exact near edges, which is all anti-aliasing needs.
float Convex(P p, const P* v, int n) {
    float d = -1e9f;
    for (int i = 0; i < n; ++i) {
        const P a = v[i], b = v[(i + 1) % n];
        const P e = b - a;
        const float len = Len(e);
        // Repeated vertices make an edge without direction; skipping it avoids a division by zero.
        if (len <= 0) continue;
        // The edge turned clockwise points outward only for counter-clockwise vertices; the
        // opposite order would flip the sign.
        const P outward{e.y / len, -e.x / len};
        d = std::max(d, Dot(p - a, outward));
    }
    return d;
}

float Arc(P p, float radius, float fromDeg, float toDeg, float halfWidth) {
    float angle = std::atan2(p.y, p.x) * 180.0f / kPi;
    // atan2 gives -180..180, so angles are moved to 0..360 to match fromDeg and toDeg. An arc must
    // therefore have fromDeg <= toDeg and cannot cross 0. Points outside the sweep measure to the
    // nearer end, which rounds the ends.
    if (angle < 0) angle += 360;
    if (angle >= fromDeg && angle <= toDeg) return std::fabs(Len(p) - radius) - halfWidth;
    const P a{radius * std::cos(fromDeg * kPi / 180), radius * std::sin(fromDeg * kPi / 180)};
    const P b{radius * std::cos(toDeg * kPi / 180), radius * std::sin(toDeg * kPi / 180)};
    return std::min(Len(p - a), Len(p - b)) - halfWidth;
}

float Arrow(P p, float t) {
    return std::min({Segment(p, {0, -0.7f}, {0, 0.65f}, t), Segment(p, {0, 0.7f}, {-0.5f, 0.2f}, t),
                     Segment(p, {0, 0.7f}, {0.5f, 0.2f}, t)});
}

// Icons drawn in a unit square from -1 to 1, y up; t is the half stroke width in those units.
float IconDistance(SpriteIcon icon, P p, float t) {
    switch (icon) {
    case SpriteIcon::Plus: return std::min(Segment(p, {-0.7f, 0}, {0.7f, 0}, t), Segment(p, {0, -0.7f}, {0, 0.7f}, t));
    case SpriteIcon::Cross:
        return std::min(Segment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, t), Segment(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, t));
    case SpriteIcon::Check:
        return std::min(Segment(p, {-0.65f, 0}, {-0.2f, -0.5f}, t), Segment(p, {-0.2f, -0.5f}, {0.7f, 0.55f}, t));
    case SpriteIcon::ArrowUp: return Arrow(p, t);
    // One arrow, pointing up, serves all four: the point is mirrored or turned instead of the
    // shape. For ArrowLeft the point (-0.7, 0) becomes (0, 0.7), the tip.
    case SpriteIcon::ArrowDown: return Arrow({p.x, -p.y}, t);
    case SpriteIcon::ArrowLeft: return Arrow({p.y, -p.x}, t);
    case SpriteIcon::ArrowRight: return Arrow({-p.y, p.x}, t);
    case SpriteIcon::Play: {
        const P v[3] = {{-0.45f, -0.65f}, {0.7f, 0}, {-0.45f, 0.65f}};
        return Convex(p, v, 3);
    }
    case SpriteIcon::Pause:
        return std::min(Box(p, {-0.3f, 0}, {0.14f, 0.65f}, 0.04f), Box(p, {0.3f, 0}, {0.14f, 0.65f}, 0.04f));
    case SpriteIcon::Menu:
        return std::min({Segment(p, {-0.65f, 0.5f}, {0.65f, 0.5f}, t), Segment(p, {-0.65f, 0}, {0.65f, 0}, t),
                         Segment(p, {-0.65f, -0.5f}, {0.65f, -0.5f}, t)});
    case SpriteIcon::Crosshair:
        return std::min({std::fabs(Len(p) - 0.55f) - t, Segment(p, {0, 0.25f}, {0, 0.9f}, t),
                         Segment(p, {0, -0.25f}, {0, -0.9f}, t), Segment(p, {0.25f, 0}, {0.9f, 0}, t),
                         Segment(p, {-0.25f, 0}, {-0.9f, 0}, t)});
    case SpriteIcon::Reload: {
        // The arc runs from 40 to 320 degrees, leaving a gap on the right. The arrowhead sits at
        // the 40 degree end and points into the gap.
        const float r = 0.6f, a = 40 * kPi / 180;
        const P tip0{r * std::cos(a), r * std::sin(a)};
        const P normal{std::cos(a), std::sin(a)};
        const P tangent{std::sin(a), -std::cos(a)}; // clockwise along the arc
        // Outer corner, inner corner, tip: counter-clockwise, as Convex wants.
        const P v[3] = {tip0 + normal * 0.28f, tip0 - normal * 0.28f, tip0 + tangent * 0.32f};
        return std::min(Arc(p, r, 40, 320, t), Convex(p, v, 3));
    }
    case SpriteIcon::Gear: {
        const float angle = std::atan2(p.y, p.x);
        // The cosine peaks eight times per turn, one per tooth. Tripling and clamping it flattens
        // the tops and steepens the sides; the result runs 0..1, so the outer radius runs from 0.6
        // to 0.8.
        const float teeth = std::clamp(std::cos(angle * 8) * 3.0f, -1.0f, 1.0f) * 0.5f + 0.5f;
        const float outer = Len(p) - (0.6f + 0.2f * teeth);
        const float hole = 0.25f - Len(p);
        return std::max(outer, hole);
    }
    }
    // Reached only by a value outside the enum; the huge distance draws nothing.
    return 1e9f;
}

// Fills the buffer from a signed distance in pixels measured from pixel centres (y up, origin at
// the centre of the picture).
template <class F>
void Paint(std::vector<uint8_t>& px, int w, int h, Color c, F&& distance) {
    px.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    const Color32 rgb = ToColor32(c);
    const float alpha = std::clamp(c.a, 0.0f, 1.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Picture rows run down while y runs up, hence the flipped sign. In a 4x4 picture the
            // top left pixel is at (-1.5, 1.5).
            const P p{x + 0.5f - w * 0.5f, h * 0.5f - (y + 0.5f)};
            // The edge fades over one pixel: a distance of -0.5 or less is full, 0 is half and 0.5
            // or more is empty.
            const float coverage = std::clamp(0.5f - distance(p), 0.0f, 1.0f);
            uint8_t* o = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            // The colour is written even where alpha is 0. With straight alpha, filtering would
            // otherwise blend edge pixels towards black.
            o[0] = rgb.r;
            o[1] = rgb.g;
            o[2] = rgb.b;
            o[3] = static_cast<uint8_t>(std::lround(alpha * coverage * 255.0f));
        }
}

} // namespace

void SpritePainter::Solid(std::vector<uint8_t>& px, int w, int h, Color c) {
    Paint(px, w, h, c, [](P) { return -1e9f; });
}

void SpritePainter::RoundedRectangle(std::vector<uint8_t>& px, int w, int h, float radius, Color c) {
    const P half{w * 0.5f, h * 0.5f};
    const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    Paint(px, w, h, c, [&](P p) { return Box(p, {0, 0}, half, r); });
}

void SpritePainter::Circle(std::vector<uint8_t>& px, int w, int h, Color c) {
    const P half{w * 0.5f, h * 0.5f};
    const float m = std::min(half.x, half.y);
    // Scaled to a unit circle and back: exact for circles, close enough for ellipses.
    Paint(px, w, h, c, [&](P p) { return (Len({p.x / half.x, p.y / half.y}) - 1) * m; });
}

void SpritePainter::Ring(std::vector<uint8_t>& px, int w, int h, float thickness, Color c) {
    const P half{w * 0.5f, h * 0.5f};
    const float m = std::min(half.x, half.y);
    const float t = std::clamp(thickness, 0.0f, m);
    Paint(px, w, h, c, [&](P p) {
        const float d = (Len({p.x / half.x, p.y / half.y}) - 1) * m; // distance to the outer edge
        // Shifting by half the thickness keeps the stroke inside the outer edge. With t = 6, d = 0
        // and d = -6 both give 0, and d = -3 gives -3, the middle of the stroke.
        return std::fabs(d + t * 0.5f) - t * 0.5f;
    });
}

void SpritePainter::Icon(std::vector<uint8_t>& px, int w, int h, SpriteIcon icon, float thickness, Color c) {
    const float unit = std::min(w, h) * 0.5f; // pixels per icon unit
    // A 64 pixel icon has 32 pixels per unit, so a thickness of 6 gives 0.09375. Play, Pause and
    // Gear are filled shapes and ignore it.
    const float half = thickness > 0 ? thickness * 0.5f / unit : 0.09f;
    Paint(px, w, h, c, [&](P p) { return IconDistance(icon, p * (1.0f / unit), half) * unit; });
}

} // namespace engine
