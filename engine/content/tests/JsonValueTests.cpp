// The JSON reader and writer that loaders and tools outside the content module use.
#include "engine/content/JsonValue.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

using engine::content::JsonError;
using engine::content::JsonValue;

namespace {

// A failed parse is recorded but doesn't stop the test, because EXPECT_TRUE is not fatal: the
// caller goes on with whatever v then holds. The failure is reported at the line below, so the
// looping tests set SCOPED_TRACE to show which case it came from.
JsonValue MustParse(std::string_view text) {
    JsonValue v;
    JsonError e;
    EXPECT_TRUE(JsonValue::Parse(text, v, e)) << e.ToString();
    return v;
}

// Each text is parsed, checked for its kind, written without optional whitespace and parsed again.
// Object members keep the order they were written in, so "b" stays ahead of "a", and comments are
// accepted on reading but not written back.
TEST(JsonValueTest, ReadsEveryKindAndWritesItBackCompact) {
    struct Case {
        const char* text;
        JsonValue::Kind kind;
        const char* dump;
    };
    // The two ends of the integer range are the smallest signed and the largest unsigned 64-bit
    // values. "-0" counts as an integer and loses its sign, while a float keeps its text, so
    // 1.50e3 is not shortened to 1.5e3 or 1500.
    const Case cases[] = {
        {"null", JsonValue::Kind::Null, "null"},
        {" true ", JsonValue::Kind::Bool, "true"},
        {"-9223372036854775808", JsonValue::Kind::Integer, "-9223372036854775808"},
        {"18446744073709551615", JsonValue::Kind::Integer, "18446744073709551615"},
        // Past 64 bits a whole number can only be a float.
        {"18446744073709551616", JsonValue::Kind::Float, "18446744073709551616"},
        {"-0", JsonValue::Kind::Integer, "0"},
        {"1.50e3", JsonValue::Kind::Float, "1.50e3"}, // as written
        {R"("tab\t quote\" slash\\ \u0001 é")", JsonValue::Kind::String, R"("tab\t quote\" slash\\ \u0001 é")"},
        {R"({"b": 1, "a": [2, {}, []]})", JsonValue::Kind::Object, R"({"b":1,"a":[2,{},[]]})"},
        {"// a file's note\n{\"a\": /* why */ 1}", JsonValue::Kind::Object, R"({"a":1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const JsonValue v = MustParse(c.text);
        EXPECT_EQ(v.kind(), c.kind);
        EXPECT_EQ(v.Dump(), c.dump);
        // Equality has to ignore where a value was found: in the object case the 1 under "b"
        // starts at byte 6 of the source but at byte 5 of the compact dump.
        EXPECT_EQ(MustParse(v.Dump()), v);
    }
}

// Containers are filled as they close: values nested several levels deep keep their order and their
// places, and a key counts as repeated only within its own object.
TEST(JsonValueTest, NestedContainersKeepTheirOwnMembers) {
    const char* text = R"({"a": {"a": 1, "b": [[], [{"a": 2}, 3], {}]}, "b": [{"a": [4, {"b": 5}]}, 6], "c": "x"})";
    const JsonValue doc = MustParse(text);
    EXPECT_EQ(doc.Dump(), R"({"a":{"a":1,"b":[[],[{"a":2},3],{}]},"b":[{"a":[4,{"b":5}]},6],"c":"x"})");
    // The path goes through "b", its first element and that element's "a" to reach {"b": 5}.
    // Column 63 is the opening brace of that object, so a value four levels down still knows its
    // place in the whole text.
    const JsonValue& deep = (*doc.Find("b"))[0].Find("a")->operator[](1);
    EXPECT_EQ(deep.Find("b")->ToInt64(), 5);
    EXPECT_EQ(JsonValue::PositionIn(text, deep.offset()).column, 63);
    // This is [{"a": 2}, 3], the second element of the inner "b". A child put into the wrong
    // parent while containers close would change its size.
    EXPECT_EQ((*doc.Find("a")->Find("b"))[1].size(), 2u);

    struct Case {
        const char* text;
        int column;
    };
    // Both columns point at the opening quote of the second key, not at its value. In the second
    // text the "k" at column 10 belongs to an inner object and is no repeat; the one at column 20
    // is, because it shares an object with the first.
    for (const Case& c : {Case{R"({"a": {"x": 1}, "a": 2})", 17}, Case{R"([{"k": [{"k": 1}], "k": 2}])", 20}}) {
        SCOPED_TRACE(c.text);
        JsonValue v;
        JsonError e;
        EXPECT_FALSE(JsonValue::Parse(c.text, v, e));
        EXPECT_NE(e.message.find("appears twice"), std::string::npos) << e.message;
        EXPECT_EQ(e.column, c.column);
    }
}

TEST(JsonValueTest, BadTextIsRefusedWithItsPlaceAndLeavesTheValue) {
    struct Case {
        const char* text;
        const char* message;
        int line, column;
    };
    // Lines and columns count from 1. In the third case the message shows the key decoded, as q
    // followed by a quote, though the source spells it with a backslash. "nul" fills columns 3 to
    // 5 of its line, so the error stands at column 6.
    const Case cases[] = {
        // A repeated key is shown at its opening quote.
        {"{\"a\": 1,\n  \"a\": 2}", "key \"a\" appears twice in one object", 2, 3},
        {"{\"a\": 1,\n  \"b\": {\"c\": 1, \"c\": 2}}", "key \"c\" appears twice in one object", 2, 17},
        {"{\"q\\\"\": 1, \"q\\\"\": 2}", "key \"q\"\" appears twice in one object", 1, 12},
        {"[1, 2,\n]", "syntax error while parsing value", 2, 1},
        // Text that ends too early is reported just past its last character.
        {"\n\n  nul", "syntax error while parsing value", 3, 6},
        {"{\"a\": ", "unexpected end of input", 1, 7},
        {"[1] 2", "expected end of input", 1, 5},
        {"", "unexpected end of input", 1, 1},
        {"\"\xff\"", "syntax error", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from a string rather than null makes it visible if a failed Parse clears or
        // partly fills its output.
        JsonValue v = "kept";
        JsonError e;
        EXPECT_FALSE(JsonValue::Parse(c.text, v, e));
        // Only part of the message is compared, so the rest of the wording may change. Line,
        // column and the prefix that ToString puts before the message are checked exactly.
        EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
        EXPECT_EQ(e.line, c.line);
        EXPECT_EQ(e.column, c.column);
        std::string expected = "parse error at line ";
        expected.append(std::to_string(c.line)).append(", column ").append(std::to_string(c.column));
        expected.append(": ").append(e.message);
        EXPECT_EQ(e.ToString(), expected);
        EXPECT_EQ(v, JsonValue("kept"));
        // The last case feeds in the byte 0xff, which must not reach the message raw. Where char
        // is signed such a byte is negative and fails the first half of the test.
        for (char ch : e.message) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << "unprintable byte in the message";
    }
}

TEST(JsonValueTest, FloatsComeStraightFromTheirText) {
    struct Case {
        const char* text;
        std::optional<float> expected;
    };
    // 16777217 is 2^24 + 1, halfway between the floats 16777216 and 16777218, and the tie goes to
    // the even one. Overflow gives no value but underflow gives zero, and strings and booleans are
    // not converted.
    const Case cases[] = {
        {"0.1", 0.1f},
        {"-0.0", -0.0f},
        {"3.4028235e38", std::numeric_limits<float>::max()},
        {"1e-45", std::numeric_limits<float>::denorm_min()},
        {"1e-50", 0.0f},        // below the smallest float: zero
        {"1e39", std::nullopt}, // beyond float: no value
        {"16777217", 16777216.0f},
        // Rounded through a double this lands on a tie and goes down to 1; straight to float it goes up.
        {"1.00000005960464477550", 1.00000011920928955078125f},
        {"\"1\"", std::nullopt},
        {"true", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<float> f = MustParse(c.text).ToFloat();
        // This must be fatal: if ToFloat gave a value where none was expected, the comparison
        // below would dereference an empty optional.
        ASSERT_EQ(f.has_value(), c.expected.has_value());
        if (f) {
            // Comparing bits tells -0.0 from 0.0, which == treats as equal.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(*f), std::bit_cast<std::uint32_t>(*c.expected)) << *f;
        }
    }
}

// The two conversions are judged apart: -1 fits only the signed one, 9223372036854775808 (2^63)
// only the unsigned one. "1.0" fits neither although its value is whole, because its kind is
// Float.
TEST(JsonValueTest, WholeNumbersConvertOnlyWhenTheyFit) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> signedValue;
        std::optional<std::uint64_t> unsignedValue;
    };
    const Case cases[] = {
        {"0", 0, 0u},
        {"-1", -1, std::nullopt},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max(), 9223372036854775807u},
        {"9223372036854775808", std::nullopt, 9223372036854775808u},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min(), std::nullopt},
        {"1.0", std::nullopt, std::nullopt},
        {"\"1\"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const JsonValue v = MustParse(c.text);
        EXPECT_EQ(v.ToInt64(), c.signedValue);
        EXPECT_EQ(v.ToUint64(), c.unsignedValue);
    }
    // The smallest signed value has no positive counterpart in 64 bits, so code that negates it to
    // store sign and magnitude would overflow here.
    EXPECT_EQ(JsonValue(std::numeric_limits<std::int64_t>::min()).ToInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(JsonValue(-5).numberValue(), -5.0);
}

TEST(JsonValueTest, BuiltValuesDumpIndentedAndReadBackEqual) {
    JsonValue doc = JsonValue::Object();
    doc.Set("name", "Border Post");
    doc.Set("level", 1);
    doc.Set("level", 2); // replaces, keeps its place
    // Set returns a reference to the stored value, so the array is filled in place inside doc. The
    // appends are finished before the next Set on doc, so the test doesn't rely on the reference
    // outliving later additions.
    JsonValue& list = doc.Set("scores", JsonValue::Array());
    list.Append(2.0);
    list.Append(0.1);
    // JSON has no way to write infinity, so it is dumped as null and comes back as a Null value,
    // not as a number.
    list.Append(std::numeric_limits<double>::infinity());
    doc.Set("empty", JsonValue::Object());
    doc.Set("line", "a\nb");
    EXPECT_EQ(doc.Dump(2),
              "{\n"
              "  \"name\": \"Border Post\",\n"
              "  \"level\": 2,\n"
              "  \"scores\": [\n"
              "    2.0,\n"
              "    0.1,\n"
              "    null\n"
              "  ],\n"
              "  \"empty\": {},\n"
              "  \"line\": \"a\\nb\"\n"
              "}");
    const JsonValue back = MustParse(doc.Dump(2));
    EXPECT_EQ(back.Dump(), R"({"name":"Border Post","level":2,"scores":[2.0,0.1,null],"empty":{},"line":"a\nb"})");
    // The ".0" written after a whole double is what brings it back as Float; a bare 2 would be
    // read as Integer.
    EXPECT_EQ(back.Find("scores")->items()[0].kind(), JsonValue::Kind::Float);
    EXPECT_EQ(back.Find("line")->stringValue(), "a\nb");
}

// Reading a value as the wrong kind gives an empty result instead of failing: nullptr from Find, a
// null value for an index past the end, and "", 0.0, false or no members from the typed readers.
// Callers that must tell a real zero from a wrong kind have to check kind() first.
TEST(JsonValueTest, WrongKindsReadAsNothing) {
    const JsonValue doc = MustParse(R"({"list": [1, "two"], "flag": true, "id": 7})");
    const JsonValue& list = *doc.Find("list");
    EXPECT_EQ(list.Find("x"), nullptr);
    EXPECT_TRUE(list[5].isNull());
    EXPECT_EQ(list[0].stringValue(), "");
    EXPECT_EQ(list[1].numberValue(), 0.0);
    EXPECT_FALSE(list[1].boolValue());
    EXPECT_TRUE(list[1].members().empty());
    EXPECT_EQ(list[1].size(), 0u);
    EXPECT_EQ(doc.Find("missing"), nullptr);
    EXPECT_TRUE(doc.Contains("flag"));
    EXPECT_EQ(doc.StringOr("id", "none"), "none"); // a number is not a string
    EXPECT_EQ(list[1].StringOr("x", "none"), "none");
    // Equality covers the kind of a number and the order of members, not just their meaning, so 1
    // differs from 1.0.
    EXPECT_NE(MustParse("1"), MustParse("1.0"));
    EXPECT_NE(MustParse(R"({"a": 1, "b": 2})"), MustParse(R"({"b": 2, "a": 1})"));
}

TEST(JsonValueTest, FloatsAndNumbersAreWrittenShortestAndReadBackExactly) {
    struct FloatCase {
        float value;
        const char* dump;
    };
    // The digits are the fewest that lead back to the same float. Going through double would turn
    // 0.1f into 0.10000000149011612. Small and large magnitudes switch to an exponent, and a
    // number without one always has a decimal point.
    const FloatCase floats[] = {
        {0.1f, "0.1"},
        {2.0f, "2.0"},
        {-0.0f, "-0.0"},
        {0.0001f, "0.0001"},
        {1e-5f, "1e-05"},
        {1e14f, "100000000000000.0"},
        {1e20f, "1e+20"},
        {-1234.5f, "-1234.5"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::infinity(), "null"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
    };
    for (const FloatCase& c : floats) {
        SCOPED_TRACE(c.dump);
        const JsonValue v = JsonValue::FromFloat(c.value);
        EXPECT_EQ(v.Dump(), c.dump);
        // Infinity and NaN were written as null, so there is no float to read back.
        if (!std::isfinite(c.value)) continue;
        const std::optional<float> back = MustParse(v.Dump()).ToFloat();
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(c.value));
    }
    struct DoubleCase {
        double value;
        const char* text;
    };
    // NumberText works at double precision: 0.1 + 0.2 needs all seventeen digits, since a shorter
    // text would name a neighbouring double.
    const DoubleCase doubles[] = {
        {2.5, "2.5"},
        {5e9, "5000000000.0"},
        {1e-7, "1e-07"},
        {-0.001, "-0.001"},
        {1.5e300, "1.5e+300"},
        {0.1 + 0.2, "0.30000000000000004"},
        {std::numeric_limits<double>::infinity(), "null"},
    };
    for (const DoubleCase& c : doubles) EXPECT_EQ(JsonValue::NumberText(c.value), c.text);
}

// Offsets mark a value's first character, not its key: "o" has its key at column 17 and its value
// at 22. They mean something only together with the text that was parsed, which is why PositionIn
// takes it again. Escaped quotes count as the two characters they take up in the source.
TEST(JsonValueTest, ParsedValuesKnowWhereTheyStart) {
    const std::string text = "{\"a\": [1, -2.5e3,\n  true],\n \"s\\\"\": \"x\\\"y\", \"o\": {}, \"n\": null}";
    const JsonValue doc = MustParse(text);
    struct Case {
        const JsonValue* value;
        int line, column;
    };
    const JsonValue& list = *doc.Find("a");
    const Case cases[] = {
        {&doc, 1, 1},     {&list, 1, 7},           {&list[0], 1, 8},       {&list[1], 1, 11},
        {&list[2], 2, 3}, {doc.Find("s\""), 3, 9}, {doc.Find("o"), 3, 22}, {doc.Find("n"), 3, 31},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.value, nullptr);
        SCOPED_TRACE(c.value->Dump());
        const engine::content::JsonPosition p = JsonValue::PositionIn(text, c.value->offset());
        EXPECT_EQ(p.line, c.line);
        EXPECT_EQ(p.column, c.column);
    }
    EXPECT_EQ(JsonValue::Array({1, 2}).offset(), 0u);
    EXPECT_EQ(JsonValue::PositionIn("ab", 99).column, 3); // past the end: just after the last byte
}

// Each broken sequence becomes one U+FFFD (EF BF BD), so a dump always parses again.
TEST(JsonValueTest, BrokenUtf8IsWrittenAsReplacementCharacters) {
    struct Case {
        const char* text;
        const char* dump;
    };
    // Literals are split after a hex escape because the escape would otherwise swallow a following
    // "b" as another digit. E2 82 is the start of a three-byte character and becomes one
    // replacement, but in ED A0 80 the second byte can't follow the first, so each byte is
    // replaced separately.
    const Case cases[] = {
        {"plain é ✓ 𝄞", "plain é ✓ 𝄞"},
        {"a\xff"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"\xC3", "\xEF\xBF\xBD"}, // cut off at the end
        {"\xE2\x82"
         "x",
         "\xEF\xBF\xBD"
         "x"}, // cut off inside: the next byte stays
        {"\xE2\x82\xC3\xA9",
         "\xEF\xBF\xBD"
         "é"},                                                    // the breaking byte starts a sequence
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // a surrogate is no character
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                 // nor is an overlong form
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dump);
        JsonValue doc = JsonValue::Object();
        // The same bytes serve as key and value, so both ways of writing a string are checked.
        doc.Set(c.text, c.text);
        const std::string dumped = doc.Dump();
        EXPECT_EQ(dumped, std::string("{\"") + c.dump + "\":\"" + c.dump + "\"}");
        EXPECT_EQ(MustParse(dumped).members().size(), 1u);
    }
}

} // namespace
