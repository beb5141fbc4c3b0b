/*
 * Computes lengths, directions, angles and bounded steps for 2D vectors. Every function returns
 * its result by value and keeps no state; the clamped and signed variants wrap the plain ones.
 */
#include "engine/math/Vector2.h"

namespace engine {

namespace {
// Below this length a vector has no usable direction.
constexpr float kNormalizeEpsilon = 1e-5f;
} // namespace

Vector2 Vector2::normalized() const {
    const float mag = magnitude();
    return mag > kNormalizeEpsilon ? Vector2{x / mag, y / mag} : zero();
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector2 Vector2::LerpUnclamped(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 delta = target - current;
    const float sqrDist = delta.sqrMagnitude();
    // The zero test prevents 0/0 below. A negative delta moves away from target, and squaring
    // would hide its sign: at distance 5, a step of -10 squares to 100, which exceeds 25 and would
    // count as arrival.
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + delta / std::sqrt(sqrDist) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    const float sqrMag = v.sqrMagnitude();
    if (sqrMag > maxLength * maxLength) return v / std::sqrt(sqrMag) * maxLength;
    return v;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the ratio just past 1, where acos returns NaN.
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

} // namespace engine
