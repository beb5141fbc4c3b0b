#pragma once
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

// A rotation. Euler angles are degrees applied Z first, then X, then Y (q = Qy * Qx * Qz);
// a positive angle about an axis turns the way AngleAxis does (Euler(0, 90, 0) turns forward to right).
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    // Rotation of degrees about axis (need not be unit length; a zero axis gives identity).
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Rotation whose forward is forward and whose up is as close to up as possible.
    // A zero forward gives identity; an up parallel to forward falls back to the shortest turn.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    // Shortest rotation taking direction from to direction to.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Spherical interpolation the short way round; t is clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear interpolation the short way round; t is clamped to [0, 1].
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion Inverse(Quaternion q);
    // Angle in degrees between two rotations, [0, 180].
    static float Angle(Quaternion a, Quaternion b);
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Turns from towards to by at most maxDegreesDelta; never passes to.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
    // Unit-length copy; identity when q has no length.
    static Quaternion Normalize(Quaternion q);

    Quaternion normalized() const { return Normalize(*this); }
    // Euler angles in degrees, each in [0, 360), such that Euler(eulerAngles()) == *this.
    Vector3 eulerAngles() const;
    // Angle in degrees [0, 360] and unit axis; the axis is right() when there is no rotation.
    void ToAngleAxis(float& angle, Vector3& axis) const;
};

// Applies b first, then a.
Quaternion operator*(Quaternion a, Quaternion b);
// Rotates v.
Vector3 operator*(Quaternion q, Vector3 v);
// Approximate: equal when Dot > 1 - 1e-6 (a quaternion and its negation compare unequal).
inline bool operator==(Quaternion a, Quaternion b) { return Quaternion::Dot(a, b) > 1.0f - 1e-6f; }
inline bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

} // namespace engine
