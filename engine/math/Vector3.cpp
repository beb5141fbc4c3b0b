/*
 * Interpolates, steps, turns, smooths and projects 3D vectors without keeping state; the velocity
 * SmoothDamp updates belongs to the caller, who passes it back on the next step. The turning
 * functions split a vector into length and unit direction, rotate the direction through
 * TurnTowards, then scale it again. When either input is too short to have a direction, they move
 * in a straight line instead.
 */
#include "engine/math/Vector3.h"

namespace engine {

namespace {
// Below this length a vector has no usable direction.
constexpr float kNormalizeEpsilon = 1e-5f;

// Any unit vector at right angles to the unit vector v.
Vector3 AnyPerpendicular(Vector3 v) {
    Vector3 axis = Vector3::Cross(v, Vector3::right());
    // The first cross product nearly vanishes when v lies almost along X; up is then far from
    // parallel to v. For v = right the result is forward.
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(v, Vector3::up());
    return axis.normalized();
}

// Turns the unit vector from by radians towards the unit vector to, in the plane they span.
Vector3 TurnTowards(Vector3 from, Vector3 to, float radians) {
    Vector3 axis = Vector3::Cross(from, to);
    // For unit inputs this is the squared sine of the angle between them, here too small to give a
    // reliable axis.
    if (axis.sqrMagnitude() < 1e-12f) {
        // Parallel or opposite: any perpendicular plane does.
        axis = AnyPerpendicular(from);
    } else {
        axis = axis.normalized();
    }
    // from is at right angles to axis, so the rotation reduces to a turn in the (from, axis x from) plane.
    return from * std::cos(radians) + Vector3::Cross(axis, from) * std::sin(radians);
}
} // namespace

Vector3 Vector3::normalized() const {
    const float mag = magnitude();
    return mag > kNormalizeEpsilon ? Vector3{x / mag, y / mag, z / mag} : zero();
}

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    const float magA = a.magnitude();
    const float magB = b.magnitude();
    if (magA < kNormalizeEpsilon || magB < kNormalizeEpsilon) return LerpUnclamped(a, b, t);
    const Vector3 dirA = a / magA;
    const Vector3 dirB = b / magB;
    const float angle = std::acos(Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f));
    // Length is blended apart from direction: (2, 0, 0) to (0, 4, 0) at t = 0.5 turns 45 degrees
    // with length 3, about (2.12, 2.12, 0).
    const float magnitude = magA + (magB - magA) * t;
    return TurnTowards(dirA, dirB, angle * t) * magnitude;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float sqrDist = delta.sqrMagnitude();
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + delta / std::sqrt(sqrDist) * maxDistanceDelta;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxDegreesDelta, float maxMagnitudeDelta) {
    const float magCurrent = current.magnitude();
    const float magTarget = target.magnitude();
    if (magCurrent < kNormalizeEpsilon || magTarget < kNormalizeEpsilon) {
        return MoveTowards(current, target, maxMagnitudeDelta);
    }
    const Vector3 dirCurrent = current / magCurrent;
    const Vector3 dirTarget = target / magTarget;
    const float angle = std::acos(Mathf::Clamp(Dot(dirCurrent, dirTarget), -1.0f, 1.0f));
    // A negative step turns away from target, but no further than pointing straight away from it.
    const float step = Mathf::Max(Mathf::Min(maxDegreesDelta * Mathf::Deg2Rad, angle), angle - Mathf::PI);
    // With 120 degrees between the directions, a request of -90 is held to -60, exactly opposite
    // target. A step covering the whole angle returns dirTarget itself, free of rounding from the
    // turn.
    const Vector3 dir = step >= angle ? dirTarget : TurnTowards(dirCurrent, dirTarget, step);
    return dir * Mathf::MoveTowards(magCurrent, magTarget, maxMagnitudeDelta);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                            float maxSpeed) {
    // Written as a negation so that a NaN deltaTime also returns here, leaving velocity untouched.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e^-x by a polynomial: smoothTime 0.5 and deltaTime 0.1 give x = 0.4 and a
    // factor of about 0.670.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const Vector3 originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    Vector3 change = current - target;
    const float sqrChange = change.sqrMagnitude();
    // Limits speed by chasing a nearer point: with smoothTime 0.5 and maxSpeed 10, a target 20
    // away is treated as 5 away. originalTarget keeps the real one for the arrival test.
    if (sqrChange > maxChange * maxChange) change = change / std::sqrt(sqrChange) * maxChange;
    target = current - change;

    const Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    Vector3 output = target + (change + temp) * exp;

    // Arrived or passed: settle exactly on the target instead of oscillating around it.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        velocity = zero();
    }
    return output;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float sqrMag = onNormal.sqrMagnitude();
    if (sqrMag < 1e-30f) return zero();
    // Dividing by the squared length lets onNormal have other lengths than 1: (3, 4, 0) on (2, 0,
    // 0) gives 6 / 4 = 1.5, hence (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqrMag);
}

// A zero normal leaves v unchanged, because Project then returns zero.
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vector3::Reflect(Vector3 inDirection, Vector3 inNormal) {
    return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // Only the sign of the dot product is used, so axis need not be unit length; forward to right
    // about up gives +90.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    const float sqrMag = v.sqrMagnitude();
    if (sqrMag > maxLength * maxLength) return v / std::sqrt(sqrMag) * maxLength;
    return v;
}

} // namespace engine
