#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::content {

struct JsonMember;

// Why a text is not a JSON document, and where.
struct JsonError {
    std::string message; // "syntax error while parsing value - unexpected end of input; ..."
    int line = 0;        // 1-based; 0 when unknown
    int column = 0;      // 1-based, in bytes

    // "parse error at line L, column C: message"
    std::string ToString() const;
};

// A place in a text.
struct JsonPosition {
    int line = 0;   // 1-based
    int column = 0; // 1-based, in bytes
};

// One JSON value as read from a file or built by code: the engine's only view of JSON, so tools and
// loaders outside this module never meet the parser behind it. Objects keep their members in file
// order. Numbers remember the text they were read from, so a float reads back as the float that
// was written, not as a double rounded twice.
class JsonValue {
public:
    enum class Kind : uint8_t { Null, Bool, Integer, Float, String, Array, Object };

    // Constructors are out of line: members_ holds a type that is only complete below.
    JsonValue() = default;
    JsonValue(std::nullptr_t);
    JsonValue(bool v);
    JsonValue(int v);
    JsonValue(std::int64_t v);
    JsonValue(std::uint64_t v);
    JsonValue(double v);
    JsonValue(std::string v);
    JsonValue(const char* v);
    static JsonValue Array(std::initializer_list<JsonValue> items = {});
    static JsonValue Object();
    // A float as the shortest decimal that reads back to it, spelt as NumberText spells it; not finite: null.
    static JsonValue FromFloat(float v);

    // One document; comments (// and /* */) are allowed. A key repeated in one object is an error:
    // the file would silently lose one of its values otherwise. On failure `out` is unchanged.
    static bool Parse(std::string_view text, JsonValue& out, JsonError& error);

    // Where this value starts in the text it was parsed from, in bytes; 0 for built values.
    size_t offset() const { return offset_; }
    // 1-based line and column (in bytes) of a byte offset of `text`.
    static JsonPosition PositionIn(std::string_view text, size_t offset);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    // Integer: written without fraction or exponent and within 64 bits; every other number is a Float.
    bool isNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Float; }
    bool isInteger() const { return kind_ == Kind::Integer; }
    bool isFloat() const { return kind_ == Kind::Float; }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }

    // Wrong kinds read as false, 0 and "" so that checks stay one line.
    bool boolValue() const { return kind_ == Kind::Bool && bool_; }
    double numberValue() const;
    const std::string& stringValue() const;

    // Whole numbers that fit; nothing for other values.
    std::optional<std::int64_t> ToInt64() const;
    std::optional<std::uint64_t> ToUint64() const;
    // The nearest float to the number as written; nothing for non-numbers and numbers beyond float's range.
    std::optional<float> ToFloat() const;

    // Elements of an array, members of an object; empty for other values.
    const std::vector<JsonValue>& items() const;
    const std::vector<JsonMember>& members() const;
    size_t size() const;
    // An array's element; null past the end.
    const JsonValue& operator[](size_t index) const;
    // An object's member; nullptr when absent or when this is not an object.
    const JsonValue* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // A member that is a string, or `fallback`.
    std::string StringOr(std::string_view key, std::string_view fallback) const;

    // Building: an array grows at the end; an object replaces a member of the same key or adds one.
    JsonValue& Append(JsonValue v);
    JsonValue& Set(std::string key, JsonValue v);

    // indent < 0: one line with no spaces; otherwise that many spaces a level, one member or element
    // a line. Floats that are not finite come out as null, as JSON has no words for them. Each broken
    // UTF-8 sequence in a string comes out as U+FFFD, so the text always parses again.
    std::string Dump(int indent = -1) const;

    // The shortest decimal that reads back to v: plain while it has at most 15 digits before the point
    // and 3 zeros after it ("2.0", "0.001"), else with an exponent ("1e+20", "1e-05"); "null" when not finite.
    static std::string NumberText(double v);

    // Same kind and value; members in the same order. Integers and floats never match each other.
    bool operator==(const JsonValue& other) const;

private:
    friend class JsonBuilder;
    explicit JsonValue(Kind k);
    void DumpTo(std::string& out, int indent, int level) const;

    Kind kind_ = Kind::Null;
    bool bool_ = false;
    bool negative_ = false;       // Integer: below zero, magnitude_ holds its absolute value
    std::uint64_t magnitude_ = 0; // Integer
    size_t offset_ = 0;           // parsed values: where they start
    double float_ = 0;            // Float
    std::string text_;            // String: the value; Float: the text it was read from, if any
    std::vector<JsonValue> items_;
    std::vector<JsonMember> members_;
};

struct JsonMember {
    std::string key;
    JsonValue value;

    bool operator==(const JsonMember& other) const = default;
};

} // namespace engine::content
