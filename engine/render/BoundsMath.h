#pragma once
#include "engine/math/Matrix4x4.h"
#include "engine/physics/Bounds.h"

#include <cmath>

namespace engine {

// The world box around an object-space box after an affine transform.
inline Bounds TransformBounds(const Bounds& b, const Matrix4x4& m) {
    Bounds out;
    out.center = m.MultiplyPoint3x4(b.center);
    for (int row = 0; row < 3; ++row) {
        float e = 0;
        for (int col = 0; col < 3; ++col) e += std::fabs(m(row, col)) * b.extents[col];
        out.extents[row] = e;
    }
    return out;
}

} // namespace engine
