/*
 * Stores a box as center and half size, deriving its corners on demand for the point and overlap
 * tests.
 */
#pragma once
#include "engine/math/Vector3.h"

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(Vector3 p) const {
        const Vector3 lo = min(), hi = max();
        // Faces are inclusive, so a zero-extent box still contains its center.
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    bool Intersects(const Bounds& o) const {
        const Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        // Boxes that merely share a face count as intersecting.
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    // Needs lo <= hi per axis: 2 and 6 give center 4, extent 2; swapped, extent -2 makes Contains
    // reject every point.
    static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

} // namespace engine
