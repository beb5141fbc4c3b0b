#pragma once
#include <initializer_list>
#include <vector>

namespace engine {

// One point of a curve; tangents are slopes (value per unit of time).
struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

// A 1D curve through keyframes, cubic Hermite between neighbours. Keys stay sorted by time and
// no two share a time.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; a key whose time repeats an earlier one or is not finite is dropped.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(const std::vector<Keyframe>& keys);

    // Inserts in time order and returns the key's index; -1 (nothing added) if a key already
    // has that time or the time or value is not finite.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    // Removes the key at index; out-of-range indices are ignored.
    void RemoveKey(int index);
    void ClearKeys() { keys_.clear(); }

    const std::vector<Keyframe>& keys() const { return keys_; }
    // Number of keys.
    int length() const { return static_cast<int>(keys_.size()); }

    // The curve's value at t: the first/last value outside the key range, the only value for a
    // single key, 0 with no keys. An infinite tangent holds the left key's value over its segment.
    float Evaluate(float t) const;

    // Straight line from (t0, v0) to (t1, v1); a single key when t0 == t1.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at v from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float v);
    // From (t0, v0) to (t1, v1), starting and ending with zero slope.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

private:
    std::vector<Keyframe> keys_;
};

} // namespace engine
