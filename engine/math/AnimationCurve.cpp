/*
 * Stores keyframes sorted by time and interpolates between them. The constructors and the factory
 * functions all pass their keys through AddKey, which rejects duplicate times and non-finite
 * values, and Evaluate relies on that order for its binary search and on distinct times for its
 * division.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    keys_.reserve(keys.size());
    for (const Keyframe& key : keys) AddKey(key);
}

AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys) {
    keys_.reserve(keys.size());
    for (const Keyframe& key : keys) AddKey(key);
}

int AnimationCurve::AddKey(Keyframe key) {
    if (!std::isfinite(key.time) || !std::isfinite(key.value)) return -1;
    // Finds the first key at or after the new time, which is both the only place a duplicate could
    // be and the position that keeps the order. Tangents are not checked, because an infinite one
    // is a legal step.
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float time) { return k.time < time; });
    if (it != keys_.end() && it->time == key.time) return -1;
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keys_.erase(keys_.begin() + index);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    const Keyframe& first = keys_.front();
    const Keyframe& last = keys_.back();
    // NaN must be caught here: it compares false with everything, so it would slip past both range
    // checks and the search would run off the end.
    if (keys_.size() == 1 || std::isnan(t) || t <= first.time) return first.value;
    if (t >= last.time) return last.value;

    // First key strictly after t; t lies inside the key range, so it has a left neighbour.
    const auto right =
        std::upper_bound(keys_.begin(), keys_.end(), t, [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& k0 = *(right - 1);
    const Keyframe& k1 = *right;
    const float m0 = k0.outTangent;
    const float m1 = k1.inTangent;
    // An infinite tangent is a step: hold the value until the next key.
    if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;

    // s is the position within the segment, from 0 to 1. Tangents are slopes per unit of time, so
    // they are multiplied by dt to become slopes per unit of s.
    const float dt = k1.time - k0.time;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * m0 + h01 * k1.value + h11 * dt * m1;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero in the slope, so the line shrinks to one key holding v0.
    if (t0 == t1) return AnimationCurve{Keyframe{t0, v0, 0, 0}};
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve{Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve{Keyframe{t0, v, 0, 0}, Keyframe{t1, v, 0, 0}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    // With zero tangents only the two values count: from (0, 0) to (1, 10), t = 0.25 gives h01 =
    // 0.15625 and a result of 1.5625.
    return AnimationCurve{Keyframe{t0, v0, 0, 0}, Keyframe{t1, v1, 0, 0}};
}

} // namespace engine
