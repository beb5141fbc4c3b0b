#pragma once
#include <cassert>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// A 4x4 transform, column-major: m[col * 4 + row], so a column's four floats are contiguous
// (the layout GL uniforms take without transposing). Points are column vectors: M * p.
// A default-constructed matrix is all zeros; use identity() for "no transform".
struct Matrix4x4 {
    float m[16] = {};

    float& operator()(int row, int col) {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return m[col * 4 + row];
    }
    float operator()(int row, int col) const {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return m[col * 4 + row];
    }
    const float* data() const { return m; }

    static constexpr Matrix4x4 identity() { return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }
    // Translation * rotation * scale: scales first, then rotates, then moves to pos.
    static Matrix4x4 TRS(Vector3 pos, Quaternion rot, Vector3 scale);
    static Matrix4x4 Translate(Vector3 v);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 v);
    // OpenGL projection (clip z in [-1, 1]) for a right-handed view space looking down -Z:
    // view z = -near maps to -1, view z = -far to +1. Our world is left-handed (+Z forward), so the
    // renderer flips Z when building the view matrix before applying this.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    // OpenGL orthographic projection with the same conventions as Perspective.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    // Transforms a point, dividing by the resulting w (projections).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Transforms a point by the affine part only (no projection; faster).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Transforms a direction: rotation and scale, no translation.
    Vector3 MultiplyVector(Vector3 v) const;
    // The inverse; an all-zero matrix when this one cannot be inverted.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    // The translation column.
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // Column i's first three rows (the basis axis i scaled, for an affine transform).
    Vector3 GetColumn3(int col) const {
        assert(col >= 0 && col < 4);
        return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2]};
    }
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);

} // namespace engine
