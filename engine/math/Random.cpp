#include "engine/math/Random.h"

#include <random>

namespace engine {

namespace {

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t SplitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

} // namespace

void RandomGenerator::InitState(uint32_t seed) {
    // Spread the seed over the whole state so nearby seeds give unrelated sequences.
    uint64_t sm = seed;
    const uint64_t a = SplitMix64(sm);
    const uint64_t b = SplitMix64(sm);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1; // the all-zero state never leaves zero
}

uint32_t RandomGenerator::NextUInt() {
    const uint32_t result = Rotl(s_[1] * 5u, 7) * 9u;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int RandomGenerator::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint32_t range = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    // Multiply-and-reject (Lemire) so every value in the range is equally likely.
    uint64_t product = static_cast<uint64_t>(NextUInt()) * range;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < range) {
        const uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            product = static_cast<uint64_t>(NextUInt()) * range;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32));
}

float RandomGenerator::value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomGenerator::Range(float min, float max) {
    const float r = min + (max - min) * value();
    // Rounding in the blend must not step outside the requested interval.
    const float lo = Mathf::Min(min, max);
    const float hi = Mathf::Max(min, max);
    return Mathf::Clamp(r, lo, hi);
}

Vector3 RandomGenerator::insideUnitSphere() {
    // Rejection from the cube keeps the result uniform and free of platform-specific trig.
    for (;;) {
        const Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 RandomGenerator::onUnitSphere() {
    for (;;) {
        const Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        const float sqrMag = v.sqrMagnitude();
        if (sqrMag > 1e-4f && sqrMag <= 1.0f) return v / std::sqrt(sqrMag);
    }
}

Vector2 RandomGenerator::insideUnitCircle() {
    for (;;) {
        const Vector2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Quaternion RandomGenerator::rotation() {
    // A uniform point on the unit 4-sphere is a uniform rotation.
    for (;;) {
        const Quaternion q{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        const float sqrMag = Quaternion::Dot(q, q);
        if (sqrMag > 1e-4f && sqrMag <= 1.0f) {
            const float inv = 1.0f / std::sqrt(sqrMag);
            return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
        }
    }
}

RandomGenerator& Random::Generator() {
    // Each launch plays differently; InitState makes a run repeatable.
    static RandomGenerator generator{std::random_device{}()};
    return generator;
}

} // namespace engine
