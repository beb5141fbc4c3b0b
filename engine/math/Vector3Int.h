/*
 * Gives grid code a coordinate of three ints that converts to and from the float Vector3, adds,
 * subtracts and scales component by component, and serves as a key in unordered containers.
 * Equality and the std::hash specialisation both read exactly x, y and z, which is what lets equal
 * cells find each other in a hash set. Arithmetic is plain signed int, so callers must keep
 * results within range.
 */
#pragma once
#include <cassert>
#include <cstddef>
#include <functional>

#include "engine/math/Vector3.h"

namespace engine {

// An integer grid coordinate.
struct Vector3Int {
    int x = 0, y = 0, z = 0;

    // The assert vanishes when NDEBUG is defined; any index other than 0 or 1 then yields z.
    int& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    int operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    // A float holds whole numbers exactly only up to 2^24 in magnitude, so 16777217 becomes
    // 16777216.
    Vector3 ToVector3() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }

    static constexpr Vector3Int zero() { return {0, 0, 0}; }
    static constexpr Vector3Int one() { return {1, 1, 1}; }
    // The grid cell containing v (and its rounded / ceiling variants); saturates out of range.
    static Vector3Int FloorToInt(Vector3 v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
    }
    static Vector3Int RoundToInt(Vector3 v) {
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
    }
    static Vector3Int CeilToInt(Vector3 v) {
        return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
    }

    // clang-format off
    Vector3Int& operator+=(Vector3Int o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3Int& operator-=(Vector3Int o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    // clang-format on
};

inline bool operator==(Vector3Int a, Vector3Int b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(Vector3Int a, Vector3Int b) { return !(a == b); }
inline Vector3Int operator+(Vector3Int a, Vector3Int b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3Int operator-(Vector3Int a, Vector3Int b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3Int operator-(Vector3Int a) { return {-a.x, -a.y, -a.z}; }
inline Vector3Int operator*(Vector3Int a, int s) { return {a.x * s, a.y * s, a.z * s}; }

} // namespace engine

// Must stay in step with operator==: a field compared there but ignored here only adds collisions,
// while hashing something equality ignores would break lookups.
template <>
struct std::hash<engine::Vector3Int> {
    std::size_t operator()(const engine::Vector3Int& v) const noexcept {
        // Mix each coordinate so neighbouring cells land in different buckets.
        auto mix = [](std::size_t h, unsigned int k) {
            return h ^ (static_cast<std::size_t>(k) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
        };
        std::size_t h = 0;
        // Going through unsigned int keeps a negative coordinate to 32 bits: -1 enters as
        // 0xFFFFFFFF rather than sign-extended. Each step feeds on the previous h, so the order of
        // the coordinates matters.
        h = mix(h, static_cast<unsigned int>(v.x));
        h = mix(h, static_cast<unsigned int>(v.y));
        h = mix(h, static_cast<unsigned int>(v.z));
        return h;
    }
};
