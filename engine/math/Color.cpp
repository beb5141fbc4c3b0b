/*
 * Parses colour text, blends colours and converts between float and byte channels. Parse looks at
 * the first character and hands the text to FromHex or FromName, and both report bad input as
 * nullopt. The name lookup and the hex digits share one ASCII-only lower-casing helper, so results
 * do not depend on the locale.
 */
#include "engine/math/Color.h"

#include <array>

namespace engine {

namespace {

constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

struct NamedColor {
    std::string_view name;
    Color color;
};

// The colour names rich text accepts.
constexpr std::array<NamedColor, 21> kNamedColors{{
    {"aqua", FromBytes(0x00, 0xFF, 0xFF)},    {"black", FromBytes(0x00, 0x00, 0x00)},
    {"blue", FromBytes(0x00, 0x00, 0xFF)},    {"brown", FromBytes(0xA5, 0x2A, 0x2A)},
    {"cyan", FromBytes(0x00, 0xFF, 0xFF)},    {"fuchsia", FromBytes(0xFF, 0x00, 0xFF)},
    {"gray", FromBytes(0x80, 0x80, 0x80)},    {"green", FromBytes(0x00, 0x80, 0x00)},
    {"grey", FromBytes(0x80, 0x80, 0x80)},    {"lime", FromBytes(0x00, 0xFF, 0x00)},
    {"magenta", FromBytes(0xFF, 0x00, 0xFF)}, {"maroon", FromBytes(0x80, 0x00, 0x00)},
    {"navy", FromBytes(0x00, 0x00, 0x80)},    {"olive", FromBytes(0x80, 0x80, 0x00)},
    {"orange", FromBytes(0xFF, 0xA5, 0x00)},  {"purple", FromBytes(0x80, 0x00, 0x80)},
    {"red", FromBytes(0xFF, 0x00, 0x00)},     {"silver", FromBytes(0xC0, 0xC0, 0xC0)},
    {"teal", FromBytes(0x00, 0x80, 0x80)},    {"white", FromBytes(0xFF, 0xFF, 0xFF)},
    {"yellow", FromBytes(0xFF, 0xFF, 0x00)},
}};

char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = ToLowerAscii(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

Color Color::Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Color Color::LerpUnclamped(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A linear scan of the table. Its values differ from the Color constants in places: the name
// "green" is (0, 128, 0) in bytes while Color::green() is full green, which the table calls
// "lime".
std::optional<Color> Color::FromName(std::string_view name) {
    for (const NamedColor& named : kNamedColors)
        if (EqualsIgnoreCase(named.name, name)) return named.color;
    return std::nullopt;
}

std::optional<Color> Color::FromHex(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    const std::string_view digits = text.substr(1);
    if (digits.size() != 3 && digits.size() != 6 && digits.size() != 8) return std::nullopt;
    int values[8] = {};
    for (size_t i = 0; i < digits.size(); ++i) {
        // HexDigit returns -1 for a bad character, which must be caught before the values are
        // combined below.
        values[i] = HexDigit(digits[i]);
        if (values[i] < 0) return std::nullopt;
    }
    if (digits.size() == 3) {
        // Each digit stands for a doubled pair: #F80 is #FF8800.
        return Color{values[0] * 17 / 255.0f, values[1] * 17 / 255.0f, values[2] * 17 / 255.0f, 1.0f};
    }
    // Joins two digits into one channel: "80" becomes 8 * 16 + 0 = 128, or about 0.502. Index 3 is
    // read only when eight digits were given; otherwise alpha is 1.
    auto byte = [&](int i) { return (values[i * 2] * 16 + values[i * 2 + 1]) / 255.0f; };
    return Color{byte(0), byte(1), byte(2), digits.size() == 8 ? byte(3) : 1.0f};
}

std::optional<Color> Color::Parse(std::string_view text) {
    // A leading '#' settles the choice, so a malformed hex code is never retried as a name.
    if (!text.empty() && text[0] == '#') return FromHex(text);
    return FromName(text);
}

bool operator==(Color a, Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    // Compares the squared distance, which avoids a square root: 1e-10 is 1e-5 squared. Such
    // equality is not transitive, and a NaN channel makes a colour unequal even to itself.
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

Color32 ToColor32(Color c) {
    // NaN counts as 0 so a damaged colour still converts to something drawable.
    auto byte = [](float v) {
        // The v > 0 test is false for NaN and negatives, and Min caps the rest, so the cast stays
        // within a byte. For example, 0.5 * 255 = 127.5 rounds to 128.
        return static_cast<uint8_t>(std::lround((v > 0.0f ? Mathf::Min(v, 1.0f) : 0.0f) * 255.0f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Color ToColor(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

} // namespace engine
