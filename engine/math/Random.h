#pragma once
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// A seedable random source (xoshiro128**). The same seed gives the same sequence on every
// platform and compiler: it uses only integer arithmetic, float multiply and sqrt.
class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed) { InitState(seed); }

    void InitState(uint32_t seed);

    // Uniform in [min, maxExclusive); min when maxExclusive <= min.
    int Range(int min, int maxExclusive);
    // Uniform in [min, max], both ends included (arguments may come in either order).
    float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    float value();
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();
    Vector2 insideUnitCircle();
    // A uniformly distributed rotation.
    Quaternion rotation();

    // The raw 32-bit output.
    uint32_t NextUInt();

private:
    uint32_t s_[4] = {};
};

// The process-wide generator for gameplay code. Seeded differently on every launch; call
// InitState for a repeatable run. Game thread only (not synchronised).
class Random {
public:
    static void InitState(uint32_t seed) { Generator().InitState(seed); }
    static int Range(int min, int maxExclusive) { return Generator().Range(min, maxExclusive); }
    static float Range(float min, float max) { return Generator().Range(min, max); }
    static float value() { return Generator().value(); }
    static Vector3 insideUnitSphere() { return Generator().insideUnitSphere(); }
    static Vector3 onUnitSphere() { return Generator().onUnitSphere(); }
    static Vector2 insideUnitCircle() { return Generator().insideUnitCircle(); }
    static Quaternion rotation() { return Generator().rotation(); }

    // The generator behind these functions (to save and restore its sequence, or to share it).
    static RandomGenerator& Generator();
};

} // namespace engine
