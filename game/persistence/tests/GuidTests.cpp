/*
 * Pins down the text, hash and equality of Guid, the value GuidAsset carries, and the parsing and
 * printing of Uuid. The hash tests recompute the expected number step by step beside the call, so
 * a change of formula or of overflow behaviour shows up as a different value. The text tests run
 * tables of inputs with their exact results.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "game/persistence/Guid.h"
#include "game/persistence/GuidAsset.h"
#include "game/persistence/Uuid.h"

namespace game {
namespace {

TEST(GuidTest, HexTextIsFourUpperCaseEightDigitWords) {
    struct Case {
        Guid guid;
        const char* text;
    };
    const Case cases[] = {
        {{10, 0, 255, 4096}, "0000000A 00000000 000000FF 00001000"},
        {{0, 0, 0, 0}, "00000000 00000000 00000000 00000000"},
        {{0xFFFFFFFF, 0xDEADBEEF, 0x80000000, 1}, "FFFFFFFF DEADBEEF 80000000 00000001"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.guid.ToHexString(), c.text);
        // Four words of 8 digits and three spaces: 32 + 3 = 35.
        EXPECT_EQ(c.guid.ToHexString().size(), 35u);
    }
}

TEST(GuidTest, HashFollowsTheSavedFormulaWithWrapping) {
    EXPECT_EQ(Guid{}.GetHashCode(), 0);
    // ((((1*397) ^ 2) * 397 ^ 3) * 397) ^ 4, computed by hand in 64 bits then wrapped.
    std::int64_t h = 1 * 397;
    // The steps give 397, 399 * 397 = 158403, 158400 * 397 = 62884800 and at last 62884804, which
    // still fits 32 bits.
    h = (h ^ 2) * 397;
    h = (h ^ 3) * 397;
    h ^= 4;
    EXPECT_EQ(Guid({1, 2, 3, 4}).GetHashCode(), static_cast<std::int32_t>(h));
    // Large words overflow and wrap rather than saturate.
    std::uint32_t w = 0xFFFFFFFFu * 397u;
    // Unsigned arithmetic wraps modulo 2^32, so the start value is -397 there; flipping all its
    // bits gives 396, and the steps end at 62413560.
    w = (w ^ 0xFFFFFFFFu) * 397u;
    w = (w ^ 0xFFFFFFFFu) * 397u;
    w ^= 0xFFFFFFFFu;
    EXPECT_EQ(Guid({0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}).GetHashCode(), static_cast<std::int32_t>(w));
}

TEST(GuidTest, ValuesDifferingInTheLastWordAreUnequalAndHashApart) {
    const Guid bases[] = {{}, {1, 2, 3, 4}, {0xFFFFFFFF, 0, 0x12345678, 0x80000000}};
    const std::uint32_t lastWords[] = {0, 1, 2, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    for (const Guid& base : bases) {
        std::unordered_set<std::int32_t> hashes;
        for (std::uint32_t w : lastWords) {
            Guid g = base;
            g.m_Value3 = w;
            hashes.insert(g.GetHashCode());
            EXPECT_EQ(g, g);
            // The list may hold the base's own last word, as 0 does for the first base; that copy
            // is equal to the base.
            if (w != base.m_Value3) {
                EXPECT_NE(g, base);
            }
        }
        // A set drops duplicates, so a full count means no two last words shared a hash.
        EXPECT_EQ(hashes.size(), std::size(lastWords));
    }
    EXPECT_NE((Guid{1, 2, 3, 4}), (Guid{1, 2, 4, 3}));
    EXPECT_EQ(std::hash<Guid>()({1, 2, 3, 4}), std::hash<Guid>()({1, 2, 3, 4}));
}

TEST(GuidAssetTest, CarriesTheAuthoredGuid) {
    GuidAsset asset(Guid{5, 6, 7, 8});
    EXPECT_EQ(asset.Guid(), (Guid{5, 6, 7, 8}));
    asset._guid = Guid{1, 1, 1, 1};
    EXPECT_EQ(asset.Guid(), (Guid{1, 1, 1, 1}));
    EXPECT_EQ(GuidAsset().Guid(), Guid{});
}

TEST(UuidTest, ParsesTheStandardTextAndWritesItLowerCase) {
    struct Case {
        const char* text;
        const char* canonical; // nullptr: refused
    };
    // The refused texts each break one rule: no hyphens, one digit short, an underscore at
    // position 23, a letter beyond f, and no text at all.
    const Case cases[] = {
        {"00112233-4455-6677-8899-aabbccddeeff", "00112233-4455-6677-8899-aabbccddeeff"},
        {"F81D4FAE-7DEC-11D0-A765-00A0C91E6BF6", "f81d4fae-7dec-11d0-a765-00a0c91e6bf6"},
        {"{f81d4fae-7dec-11d0-a765-00a0c91e6bf6}", "f81d4fae-7dec-11d0-a765-00a0c91e6bf6"},
        {"00000000-0000-0000-0000-000000000000", "00000000-0000-0000-0000-000000000000"},
        {"f81d4fae7dec11d0a76500a0c91e6bf6", nullptr},
        {"f81d4fae-7dec-11d0-a765-00a0c91e6bf", nullptr},
        {"f81d4fae-7dec-11d0-a765_00a0c91e6bf6", nullptr},
        {"g81d4fae-7dec-11d0-a765-00a0c91e6bf6", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto u = Uuid::Parse(c.text);
        // Stops here on a mismatch, so the comparison below never builds a string from a null
        // canonical.
        ASSERT_EQ(u.has_value(), c.canonical != nullptr);
        if (u) {
            EXPECT_EQ(u->ToString(), c.canonical);
        }
    }
    // The round trip alone would also pass if Parse and ToString both reversed the bytes; the two
    // ends fix the order.
    EXPECT_EQ(Uuid::Parse("00112233-4455-6677-8899-aabbccddeeff")->bytes[0], 0x00);
    EXPECT_EQ(Uuid::Parse("00112233-4455-6677-8899-aabbccddeeff")->bytes[15], 0xFF);
}

} // namespace
} // namespace game
