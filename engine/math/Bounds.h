/*
 * Holds an axis-aligned box as centre and half size, with overlap tests that derive the corners on
 * demand. TransformBounds re-fits such a box after a transform.
 */
#pragma once
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

#include <cmath>

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
    Vector3 center;
    Vector3 extents; // half the size

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // Faces count as inside, and boxes that merely touch count as intersecting below.
    bool Contains(Vector3 p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    bool Intersects(const Bounds& o) const {
        const Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

// The world box around an object-space box after an affine transform.
inline Bounds TransformBounds(const Bounds& b, const Matrix4x4& m) {
    Bounds out;
    out.center = m.MultiplyPoint3x4(b.center);
    for (int row = 0; row < 3; ++row) {
        float e = 0;
        // Absolute values pick the farthest corner per axis without visiting all eight. Turning
        // extents (1, 1, 1) by 45 degrees about Z gives 0.707 + 0.707 = 1.414 in x and y, so the
        // new box can be larger than the shape.
        for (int col = 0; col < 3; ++col) e += std::fabs(m(row, col)) * b.extents[col];
        out.extents[row] = e;
    }
    return out;
}

} // namespace engine
