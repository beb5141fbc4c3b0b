#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// Scalar helpers for gameplay code. Angles are in degrees unless a name says otherwise.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    // Smallest positive float (denormal), as in the engine the game was written for.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

    static float Clamp(float v, float min, float max) { return v < min ? min : (v > max ? max : v); }
    static int Clamp(int v, int min, int max) { return v < min ? min : (v > max ? max : v); }
    // a + b held at the 32-bit limits instead of wrapping (money, stocks, counters).
    static int32_t AddSaturated(int32_t a, int32_t b) {
        const int64_t sum = int64_t{a} + int64_t{b};
        return static_cast<int32_t>(sum < INT32_MIN ? INT32_MIN : (sum > INT32_MAX ? INT32_MAX : sum));
    }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

    // t is clamped to [0, 1].
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b as a fraction in [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }
    // Steps current towards target by at most maxDelta without passing it.
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    // Equal within a relative tolerance, for comparing computed floats.
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    // Wraps t into [0, length).
    static float Repeat(float t, float length);
    // Bounces t between 0 and length.
    static float PingPong(float t, float length);
    // Shortest signed difference from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target);
    // Lerp that takes the short way round 360 degrees; t is clamped.
    static float LerpAngle(float a, float b, float t);
    static float MoveTowardsAngle(float current, float target, float maxDelta);

    // 1 for zero and positive values, -1 otherwise.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    static float Abs(float f) { return std::fabs(f); }
    static int Abs(int v) { return v < 0 ? -v : v; }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float p) { return std::exp(p); }
    static float Log(float f) { return std::log(f); }
    static float Log10(float f) { return std::log10(f); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // Halves round to the even neighbour, as the engine the game was written for does.
    static float Round(float f) { return std::nearbyint(f); }
    static int FloorToInt(float f) { return ToIntSaturated(std::floor(f)); }
    static int CeilToInt(float f) { return ToIntSaturated(std::ceil(f)); }
    static int RoundToInt(float f) { return ToIntSaturated(std::nearbyint(f)); }
    // Out-of-range values saturate and NaN gives 0, so bad data never hits an undefined cast.
    static int ToIntSaturated(float f) {
        if (!(f == f)) return 0;
        if (f >= 2147483647.0f) return std::numeric_limits<int>::max();
        if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
        return static_cast<int>(f);
    }

    // Critically damped spring towards target; updates currentVelocity. Never overshoots target.
    // A deltaTime <= 0 leaves current and currentVelocity unchanged.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime,
                            float maxSpeed = Infinity);
    // Hermite ease between from and to; t is clamped.
    static float SmoothStep(float from, float to, float t);
};

} // namespace engine
