/*
 * Checks Matrix4x4 against independent routes to the same answer: quaternion maths for TRS, the
 * identity for inverses, and known corners of the view volume for projections. The two ExpectNear
 * overloads compare points and whole matrices with an absolute tolerance.
 */
#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"

namespace engine {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Walks the raw storage, so a failure names an index in column-major order.
void ExpectNear(const Matrix4x4& a, const Matrix4x4& b, float tolerance = 1e-4f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

TEST(Matrix4x4, TrsAgreesWithQuaternionRotation) {
    const Vector3 pos{1, -2, 3};
    const Quaternion rot = Quaternion::Euler(30, 60, -45);
    const Vector3 scale{2, 0.5f, 3};
    const Matrix4x4 trs = Matrix4x4::TRS(pos, rot, scale);
    // The three unit axes each isolate one column of the matrix; the last point mixes them.
    const Vector3 points[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-3, 4, 0.5f}};
    for (const Vector3& p : points) {
        ExpectNear(trs.MultiplyPoint3x4(p), pos + rot * Vector3::Scale(scale, p));
        ExpectNear(trs.MultiplyPoint(p), pos + rot * Vector3::Scale(scale, p));
        // A direction ignores translation, so pos is absent here.
        ExpectNear(trs.MultiplyVector(p), rot * Vector3::Scale(scale, p));
    }
    // The rightmost factor acts first: scale, then rotate, then translate.
    ExpectNear(trs, Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale));
    // Column-major: the translation is the last column, contiguous.
    EXPECT_EQ(trs.m[12], 1.0f);
    // Arguments are row then column, so (1, 3) is the y translation, stored at m[13].
    EXPECT_EQ(trs(1, 3), -2.0f);
    ExpectNear(trs.GetPosition(), pos);
}

TEST(Matrix4x4, InverseAndTranspose) {
    const Matrix4x4 trs = Matrix4x4::TRS({4, 5, -6}, Quaternion::Euler(10, 20, 30), {0.01f, 2, 5});
    // Both orders are tried, with scales from 0.01 to 5 in one matrix.
    ExpectNear(trs * trs.inverse(), Matrix4x4::identity());
    ExpectNear(trs.inverse() * trs, Matrix4x4::identity());
    const Matrix4x4 proj = Matrix4x4::Perspective(60, 1.5f, 0.1f, 100);
    ExpectNear(proj * proj.inverse(), Matrix4x4::identity());

    // Cannot be inverted: all zeros, never infinities.
    const Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    // Flattening y makes the determinant zero. The tolerance of 0 demands exact zeros.
    ExpectNear(flat.inverse(), Matrix4x4{}, 0.0f);

    const Matrix4x4 t = trs.transpose();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(t(r, c), trs(c, r));
}

// MultiplyPoint includes the divide by w, which puts the near plane at z = -1 and the far plane at
// +1.
TEST(Matrix4x4, ProjectionsMapTheViewVolumeToClipSpace) {
    // The view looks down -Z (right-handed, as GL expects).
    const float n = 0.3f, f = 500.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(90, 2.0f, n, f);
    ExpectNear(p.MultiplyPoint({0, 0, -n}), {0, 0, -1});
    ExpectNear(p.MultiplyPoint({0, 0, -f}), {0, 0, 1}, 1e-3f);
    // 90 degrees vertical: the top edge at depth d is at y = d; aspect 2 puts the side edge at x = 2d.
    ExpectNear(p.MultiplyPoint({0, 10, -10}), {0, 1, p.MultiplyPoint({0, 0, -10}).z});
    EXPECT_NEAR(p.MultiplyPoint({20, 0, -10}).x, 1.0f, 1e-5f);

    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    // Opposite corners of the box, 1 and 11 units ahead, must land on opposite corners of the clip
    // cube.
    ExpectNear(o.MultiplyPoint({-4, -2, -1}), {-1, -1, -1});
    ExpectNear(o.MultiplyPoint({4, 2, -11}), {1, 1, 1});
}

} // namespace
} // namespace engine
