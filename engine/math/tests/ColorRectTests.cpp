/*
 * Checks colour parsing, blending and byte conversion, then the edge rules of Rect. The parsing
 * tests run tables of accepted inputs against colours built by Rgb, followed by lists of near
 * misses that must give an empty result. Each test stands alone and shares no state with the
 * others.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {
namespace {

// Dividing by 255 puts expected colours on the same 0 to 1 scale as Color, so 136 becomes about
// 0.533. Alpha defaults to opaque.
Color Rgb(int r, int g, int b, int a = 255) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

// Names match whatever their case, and both spellings of grey work. Green is the half-bright 128
// while lime is the full 255, so the two must not be swapped.
TEST(Color, FromNameKnowsTheRichTextNames) {
    struct Case {
        std::string_view name;
        Color expected;
    };
    // clang-format off
    const Case cases[] = {
        {"red", Rgb(255, 0, 0)},       {"YELLOW", Rgb(255, 255, 0)}, {"Green", Rgb(0, 128, 0)},
        {"lime", Rgb(0, 255, 0)},      {"orange", Rgb(255, 165, 0)}, {"purple", Rgb(128, 0, 128)},
        {"grey", Rgb(128, 128, 128)},  {"gray", Rgb(128, 128, 128)}, {"brown", Rgb(165, 42, 42)},
        {"silver", Rgb(192, 192, 192)}, {"navy", Rgb(0, 0, 128)},    {"aqua", Rgb(0, 255, 255)},
        {"fuchsia", Rgb(255, 0, 255)}, {"teal", Rgb(0, 128, 128)},   {"maroon", Rgb(128, 0, 0)},
        {"olive", Rgb(128, 128, 0)},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The ASSERT must come before the dereference, since reading an empty optional is
        // undefined.
        const auto got = Color::FromName(c.name);
        ASSERT_TRUE(got.has_value()) << c.name;
        EXPECT_EQ(*got, c.expected) << c.name;
    }
    // Only a whole name counts: an extra letter, a prefix, a trailing space or a hex code is
    // refused.
    for (std::string_view bad : {"", "redd", "re", "light blue", "#FF0000", "red "})
        EXPECT_FALSE(Color::FromName(bad).has_value()) << "'" << bad << "'";
}

// In the short form each digit is doubled, so F80 reads as FF 88 00, or 255, 136, 0. The
// eight-digit form ends with alpha, where 80 is 128.
TEST(Color, FromHexAcceptsThreeSixAndEightDigits) {
    struct Case {
        std::string_view text;
        Color expected;
    };
    const Case cases[] = {
        {"#F80", Rgb(255, 136, 0)},
        {"#ff8800", Rgb(255, 136, 0)},
        {"#12AbEf", Rgb(0x12, 0xAB, 0xEF)},
        {"#00000080", Rgb(0, 0, 0, 128)},
    };
    for (const Case& c : cases) {
        const auto got = Color::FromHex(c.text);
        ASSERT_TRUE(got.has_value()) << c.text;
        EXPECT_EQ(*got, c.expected) << c.text;
    }
    // The leading # is required, surrounding spaces are not trimmed, and four digits are not taken
    // as a short form with alpha.
    for (std::string_view bad : {"", "#", "FF0000", "#12", "#1234", "#12345", "#1234567", "#GG0000", "#ff00zz",
                                 "#123456789", " #FFF", "#FFF "})
        EXPECT_FALSE(Color::FromHex(bad).has_value()) << "'" << bad << "'";

    // Parse accepts either a name or a hex code and is empty when the text is neither.
    EXPECT_EQ(*Color::Parse("yellow"), Rgb(255, 255, 0));
    EXPECT_EQ(*Color::Parse("#0000FF"), Color::blue());
    EXPECT_FALSE(Color::Parse("#nope").has_value());
}

TEST(Color, ArithmeticAndBytes) {
    // The ammunition text blends from red to white as the magazine fills.
    const Color red = Color::red();
    // White minus red is (0, 1, 1, 0), so half of it adds 0.5 to green and blue and leaves alpha
    // at 1.
    EXPECT_EQ(red + (Color::white() - red) * 0.5f, (Color{1, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2.0f), Color::white());
    EXPECT_EQ(Color::white() * (Color{0.5f, 0.25f, 1, 0}), (Color{0.5f, 0.25f, 1, 0}));

    // 0.5 * 255 is 127.5, which rounds up to 128; -3 and 7 are clamped to 0 and 255.
    EXPECT_EQ(ToColor32(Color{1, 0.5f, -3, 7}), (Color32{255, 128, 0, 255}));
    EXPECT_EQ(ToColor32({std::nanf(""), 0, 0, 1}).r, 0);
    EXPECT_EQ(ToColor(Color32{255, 0, 51, 0}), (Color{1, 0, 0.2f, 0}));
    // Bytes must survive the trip through floats unchanged.
    EXPECT_EQ(ToColor32(ToColor(Color32{12, 34, 56, 78})), (Color32{12, 34, 56, 78}));
}

TEST(Rect, ContainsIncludesMinimumEdgesOnly) {
    const Rect r{10, 20, 30, 40};
    struct Case {
        Vector2 point;
        bool inside;
    };
    // The rectangle spans x from 10 to 40 and y from 20 to 60, so its minimum corner is inside but
    // a point at x = 40 or y = 60 is not.
    const Case cases[] = {
        {{10, 20}, true},  {{25, 40}, true},     {{39.99f, 59.99f}, true}, {{40, 30}, false},
        {{20, 60}, false}, {{9.99f, 30}, false}, {{20, 19.99f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.x << "," << c.point.y;

    EXPECT_EQ(r.center(), (Vector2{25, 40}));
    EXPECT_EQ(r.max(), (Vector2{40, 60}));
    EXPECT_EQ(Rect::MinMaxRect(10, 20, 40, 60), r);
    // This one spans 35 to 45 by 55 to 65 and shares a 5 by 5 corner with r.
    EXPECT_TRUE(r.Overlaps({35, 55, 10, 10}));
    EXPECT_FALSE(r.Overlaps({40, 20, 10, 10})); // touching edges only
}

} // namespace
} // namespace engine
