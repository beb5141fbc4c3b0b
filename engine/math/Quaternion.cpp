/*
 * Builds, combines and interpolates rotations held as quaternions. Products apply the right
 * operand first, and Euler and eulerAngles must agree on the same Y * X * Z order. LookRotation
 * goes through a 3x3 basis, with FromToRotation as its fallback. The interpolators flip one input
 * when needed to take the short way and normalise their result, and degenerate input such as a
 * zero axis mostly yields the identity.
 */
#include "engine/math/Quaternion.h"

namespace engine {

namespace {

// Rotation matrix rows/cols in the math sense (R * v), built from three basis columns.
struct Basis {
    float m[3][3]; // m[row][col]
};

Quaternion FromBasis(const Basis& b) {
    const auto& m = b.m;
    // For a rotation matrix the trace is 4w² - 1, so a positive one means |w| is above 0.5 and s =
    // 4w is a good divisor. The other branches do the same with x, y or z. A half turn about Z has
    // trace -1 and lands in the last branch with s = 4, z = 1.
    const float trace = m[0][0] + m[1][1] + m[2][2];
    Quaternion q;
    // Pick the largest of w, x, y, z to divide by, for precision.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, 0.25f * s};
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        const float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2.0f;
        q = {0.25f * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s};
    } else if (m[1][1] > m[2][2]) {
        const float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2.0f;
        q = {(m[0][1] + m[1][0]) / s, 0.25f * s, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s};
    } else {
        const float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2.0f;
        q = {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25f * s, (m[1][0] - m[0][1]) / s};
    }
    return Quaternion::Normalize(q);
}

// Wraps degrees into [0, 360).
float WrapDegrees(float degrees) {
    float r = Mathf::Repeat(degrees, 360.0f);
    return r >= 360.0f ? 0.0f : r;
}

} // namespace

// The Hamilton product. It is not commutative: a * b rotates by b first, then by a.
Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v) {
    // v' = v + 2w (u x v) + 2 u x (u x v), with u the vector part.
    const Vector3 u{q.x, q.y, q.z};
    // Shares the cross product between both terms, which is cheaper than q * v * inverse(q) but
    // holds only for a unit q. For a quarter turn about Z and v = (1, 0, 0), t is (0, 1.414, 0)
    // and the sum is (0, 1, 0).
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    const float hx = x * Mathf::Deg2Rad * 0.5f;
    const float hy = y * Mathf::Deg2Rad * 0.5f;
    const float hz = z * Mathf::Deg2Rad * 0.5f;
    const Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    const Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    const Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    // Turns about Z first, then X, then Y. Changing this order would break eulerAngles, whose
    // formulas assume it.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const float mag = axis.magnitude();
    if (mag < 1e-6f) return identity();
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    // Dividing by the length here means the axis need not be normalised; one too short to give a
    // direction returned identity above.
    const float s = std::sin(half) / mag;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    // When up is parallel to forward, or zero, the cross product vanishes and gives no right axis,
    // so the shortest turn from +Z is used and the roll is whatever that turn yields.
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
    r = r.normalized();
    // f and r are perpendicular unit vectors, so u is already unit length. It replaces the given
    // up, which need not be at right angles to forward.
    const Vector3 u = Vector3::Cross(f, r);
    // Columns are where right, up and forward end up.
    const Basis b{{{r.x, u.x, f.x}, {r.y, u.y, f.y}, {r.z, u.z, f.z}}};
    return FromBasis(b);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite: half a turn about any axis at right angles to from.
        Vector3 axis = Vector3::Cross(a, Vector3::right());
        // If from lies along the X axis the first cross product vanishes, so another axis is
        // tried.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(a, Vector3::up());
        axis = axis.normalized();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    const Vector3 c = Vector3::Cross(a, b);
    // The cross product and 1 + d are the half-angle quaternion times a common factor, so
    // normalising finishes the job without trigonometry. At 90 degrees both parts have length 1
    // and become 0.7071. Near 180 degrees both vanish, hence the separate case above.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    if (d < 0.0f) {
        // q and -q are the same rotation; take the short way round.
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations make sinTheta approach zero, so a normalised lerp replaces the
    // division. A dot product of 0.9995 is a turn of about 3.6 degrees, where the two barely
    // differ.
    if (d > 0.9995f) return LerpUnclamped(a, b, t);
    const float theta = std::acos(Mathf::Min(d, 1.0f));
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Normalize({wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::Inverse(Quaternion q) {
    const float sqrNorm = Dot(q, q);
    if (sqrNorm < 1e-30f) return identity();
    // Dividing the conjugate by the squared length makes this right for non-unit quaternions too.
    const float inv = 1.0f / sqrNorm;
    return {-q.x * inv, -q.y * inv, -q.z * inv, q.w * inv};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as the same rotation and keeps the angle within 180
    // degrees. The dot product is the cosine of half the angle, hence the factor 2. The cut-off
    // reports turns below about 0.16 degrees as 0.
    const float d = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Avoids dividing by zero and lands exactly on the target. Otherwise the step is a fraction of
    // the way: 30 of 90 degrees gives t = 1/3. A negative step moves away from the target.
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(Quaternion q) {
    const float mag = std::sqrt(Dot(q, q));
    if (mag < 1e-12f) return identity();
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = normalized();
    // The rotation matrix entries that R = Ry * Rx * Rz exposes directly.
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);        // -sin(x)
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);        // sin(y) cos(x)
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y); // cos(y) cos(x)
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);        // sin(z) cos(x)
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z); // cos(z) cos(x)
    // Rounding can push the value slightly past 1, so it is clamped.
    const float sinX = Mathf::Clamp(-m12, -1.0f, 1.0f);
    // The root is never negative, so X stays between -90 and 90 degrees before wrapping. Other
    // angles can therefore return as an equivalent triple: Euler(100, 0, 0) reads back as about
    // (80, 180, 180).
    const float cosX = std::sqrt(m10 * m10 + m11 * m11);
    const float ex = std::atan2(sinX, cosX);
    float ey, ez;
    if (cosX < 1e-4f) {
        // Looking straight up or down: Y and Z turn about the same axis, so put it all in Y.
        const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    } else {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg), WrapDegrees(ez * Mathf::Rad2Deg)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const Quaternion q = normalized();
    const float w = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angle = 2.0f * std::acos(w) * Mathf::Rad2Deg;
    // The sine of half the angle, which is the length of the vector part. Near zero the axis is
    // undefined, so X is returned rather than dividing by it.
    const float s = std::sqrt(Mathf::Max(0.0f, 1.0f - w * w));
    if (s < 1e-6f) {
        axis = Vector3::right();
    } else {
        axis = Vector3{q.x / s, q.y / s, q.z / s};
    }
}

} // namespace engine
