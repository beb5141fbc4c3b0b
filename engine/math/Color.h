#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/math/Mathf.h"

namespace engine {

// A linear RGBA colour with float channels, normally in [0, 1].
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // The engine's traditional warm yellow, not pure (1, 1, 0).
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    // t is clamped to [0, 1].
    static Color Lerp(Color a, Color b, float t);
    static Color LerpUnclamped(Color a, Color b, float t);

    // Rich-text colour names ("red", "orange", "grey", ...), any letter case; nullopt if unknown.
    static std::optional<Color> FromName(std::string_view name);
    // "#RGB", "#RRGGBB" or "#RRGGBBAA" (hex digits, any case); nullopt for anything else.
    static std::optional<Color> FromHex(std::string_view text);
    // A rich-text colour value: a name or a hex code as FromName / FromHex take them.
    static std::optional<Color> Parse(std::string_view text);
};

inline Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline Color operator-(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
inline Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
inline Color operator*(float s, Color c) { return c * s; }
inline Color operator/(Color c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
// Approximate: equal when the four channels are closer than 1e-5 as a 4D distance.
bool operator==(Color a, Color b);
inline bool operator!=(Color a, Color b) { return !(a == b); }

// An RGBA colour with one byte per channel (vertex colours, images).
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

inline bool operator==(Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
inline bool operator!=(Color32 a, Color32 b) { return !(a == b); }

// Channels are clamped to [0, 1] and rounded to the nearest byte.
Color32 ToColor32(Color c);
Color ToColor(Color32 c);

} // namespace engine
