/*
 * Parses JSON text into JsonValue trees and writes them back. Parse runs nlohmann's SAX parser
 * over a TrackingIterator, and JsonBuilder receives its events, reads the shared cursor to record
 * where values start, and assembles containers on scratch stacks. Numbers keep more than a double
 * would: integers are a sign and a 64-bit magnitude, and parsed floats keep their source text,
 * which Dump and ToFloat use. Read accessors answer a wrong kind with an empty or zero result
 * instead of failing.
 */
#include "engine/content/JsonValue.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <type_traits>

namespace engine::content {

std::string JsonError::ToString() const {
    std::string s = "parse error";
    // Lines count from 1, so 0 means no position was recorded, as when the parser threw.
    if (line > 0) {
        s += " at line ";
        s += std::to_string(line);
        s += ", column ";
        s += std::to_string(column);
    }
    s += ": ";
    s += message;
    return s;
}

namespace {

// Walks the text for the parser and leaves the read position where the SAX handler can see it.
class TrackingIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    TrackingIterator() = default;
    TrackingIterator(const char* p, const char** cursor) : p_(p), cursor_(cursor) {}
    reference operator*() const { return *p_; }
    TrackingIterator& operator++() {
        ++p_;
        // Copies of the iterator share one cursor, so the handler sees the position whichever copy
        // the parser advances. The end iterator has no cursor.
        if (cursor_) *cursor_ = p_;
        return *this;
    }
    TrackingIterator operator++(int) {
        TrackingIterator old = *this;
        ++*this;
        return old;
    }
    // Only the position counts, so the moving iterator can equal the end iterator although their
    // cursors differ.
    bool operator==(const TrackingIterator& o) const { return p_ == o.p_; }
    bool operator!=(const TrackingIterator& o) const { return p_ != o.p_; }

private:
    const char* p_ = nullptr;
    const char** cursor_ = nullptr;
};

// The parser's own words without its prefix and position, with unprintable bytes as '?':
// "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..." -> "syntax error ...".
std::string ParserMessage(const std::string& what) {
    // The tag in front spells "parse_error" with an underscore and does not match. A message
    // without the marker, or without ": " after it, is kept whole.
    size_t at = what.find("parse error");
    size_t colon = at == std::string::npos ? std::string::npos : what.find(": ", at);
    std::string m = colon == std::string::npos ? what : what.substr(colon + 2);
    // The parser quotes what it last read, which may be a broken byte sequence.
    for (char& c : m)
        if (static_cast<unsigned char>(c) >= 0x80 || static_cast<unsigned char>(c) < 0x20) c = '?';
    return m;
}

// The characters of numbers and of true, false and null; quotes, brackets, commas and white space
// end a token.
bool IsTokenChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '+' ||
           c == '-';
}

// From just past a string's closing quote back to its opening one.
size_t OpeningQuote(std::string_view text, size_t end) {
    if (end < 2) return 0;
    // The last character before the closing quote. For "ab" at the start of the text, end is 4 and
    // the search starts at 2, on the b.
    size_t i = end - 2;
    while (i > 0) {
        if (text[i] == '"') {
            // A quote after an odd number of backslashes is escaped and belongs to the string;
            // after an even number it is the opening one.
            size_t slashes = 0;
            while (i > slashes && text[i - 1 - slashes] == '\\') ++slashes;
            if (slashes % 2 == 0) break;
        }
        --i;
    }
    return i;
}

} // namespace

// Turns the parser's events into values, refusing repeated keys.
class JsonBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    // The cursor must point into text, because offsets are taken as its distance from the start.
    JsonBuilder(std::string_view text, const char** cursor) : text_(text), cursor_(cursor) {}

    JsonValue root;
    JsonError error;

    // Returning true lets the parser go on; false stops it, as a repeated key does.
    bool null() override { return Slot(Kind::Null, ScalarStart()), true; }
    bool boolean(bool v) override {
        Slot(Kind::Bool, ScalarStart())->bool_ = v;
        return true;
    }
    bool number_integer(number_integer_t v) override {
        JsonValue* n = Slot(Kind::Integer, ScalarStart());
        // -5 is kept as negative with magnitude 5.
        n->negative_ = v < 0;
        // Unsigned arithmetic keeps the lowest value's magnitude exact.
        n->magnitude_ = n->negative_ ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        return true;
    }
    bool number_unsigned(number_unsigned_t v) override {
        Slot(Kind::Integer, ScalarStart())->magnitude_ = v;
        return true;
    }
    bool number_float(number_float_t v, const string_t& text) override {
        JsonValue* f = Slot(Kind::Float, ScalarStart());
        f->float_ = v;
        // The source text lets ToFloat round once, straight to float, and lets Dump repeat the
        // number as it was written.
        f->text_ = text;
        return true;
    }
    bool string(string_t& v) override {
        // A string event comes right after the closing quote was read, which is the position
        // OpeningQuote expects.
        Slot(Kind::String, OpeningQuote(text_, Offset()))->text_ = std::move(v);
        return true;
    }
    bool binary(binary_t&) override { return Fail("binary values are not JSON"); }
    bool start_object(std::size_t) override { return Open(Kind::Object); }
    bool key(string_t& k) override {
        // Checked before the value arrives: the key joins members_ only in Slot, so it cannot
        // match itself.
        if (HasKey(k)) {
            error.message = "key \"" + k + "\" appears twice in one object";
            // The parser has just read the key's closing quote; the place to show is its opening one.
            const JsonPosition p = JsonValue::PositionIn(text_, OpeningQuote(text_, Offset()));
            error.line = p.line;
            error.column = p.column;
            return false;
        }
        key_ = std::move(k);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Kind::Array); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        error.message = ParserMessage(ex.what());
        At(position);
        return false;
    }

private:
    // The number of characters the parser has taken from the text so far.
    size_t Offset() const { return static_cast<size_t>(*cursor_ - text_.data()); }
    // Numbers are only known to end once the next character has been read.
    size_t ScalarStart() const {
        // In "[12, 3]" the 12 is reported once the comma is read, at offset 4. The first loop
        // steps back over the comma to 3, the second over both digits to 1. After a literal such
        // as true nothing extra was read, and the first loop does not move.
        size_t i = Offset();
        while (i > 0 && !IsTokenChar(text_[i - 1])) --i;
        while (i > 0 && IsTokenChar(text_[i - 1])) --i;
        return i;
    }
    using Kind = JsonValue::Kind;
    // An open array or object. Its elements wait on the scratch stack of their kind until it closes
    // and then move into it at their final size: one allocation a container, the scratch reused,
    // instead of each container growing (and moving its elements) step by step.
    struct Container {
        Kind kind;
        Kind parent;  // Null: the root
        size_t index; // in the parent's scratch stack
        size_t first; // its own elements on its scratch stack
    };
    // Looked up by index, because the scratch vectors may reallocate while the container is open
    // and a stored pointer would dangle.
    JsonValue& ContainerOf(const Container& o) {
        if (o.parent == Kind::Array) return items_[o.index];
        if (o.parent == Kind::Object) return members_[o.index].value;
        return root;
    }
    bool HasKey(std::string_view k) const {
        // Members below the innermost object's first belong to the objects around it, which may
        // use the same key.
        for (size_t i = open_.back().first; i < members_.size(); ++i)
            if (members_[i].key == k) return true;
        return false;
    }
    // The next value, made in place on the scratch of the innermost open container (valid until
    // the next value).
    JsonValue* Slot(Kind kind, size_t start) {
        // With no container open the value is the document itself.
        JsonValue* v = &root;
        if (!open_.empty()) {
            if (open_.back().kind == Kind::Array) {
                v = &items_.emplace_back();
            } else {
                JsonMember& m = members_.emplace_back();
                // Takes the key left by the last key event; in an object that event comes before
                // each value.
                m.key = std::move(key_);
                v = &m.value;
            }
        }
        v->kind_ = kind;
        v->offset_ = start;
        return v;
    }
    bool Open(Kind kind) {
        const size_t at = Offset(); // just past the bracket
        const Kind parent = open_.empty() ? Kind::Null : open_.back().kind;
        // Slot has to run before the sizes are read: it puts the container itself on its parent's
        // scratch stack.
        Slot(kind, at > 0 ? at - 1 : 0);
        const size_t index = parent == Kind::Array    ? items_.size() - 1
                             : parent == Kind::Object ? members_.size() - 1
                                                      : 0;
        // In "[[1]]" the inner array sits at index 0 of items_ and its first is 1, so its elements
        // start above its own slot.
        open_.push_back({kind, parent, index, kind == Kind::Array ? items_.size() : members_.size()});
        return true;
    }
    bool Close() {
        // A copy, since pop_back destroys the entry.
        const Container o = open_.back();
        open_.pop_back();
        // In an array of arrays this refers into items_ itself, at an index below first, so
        // erasing the tail further down leaves it valid.
        JsonValue& c = ContainerOf(o);
        if (o.kind == Kind::Array) {
            const auto first = items_.begin() + static_cast<std::ptrdiff_t>(o.first);
            c.items_.assign(std::make_move_iterator(first), std::make_move_iterator(items_.end()));
            // Drops the moved-out elements, so the enclosing container's own elements are on top
            // again for its next value.
            items_.erase(first, items_.end());
        } else {
            const auto first = members_.begin() + static_cast<std::ptrdiff_t>(o.first);
            c.members_.assign(std::make_move_iterator(first), std::make_move_iterator(members_.end()));
            members_.erase(first, members_.end());
        }
        return true;
    }
    // Offsets count characters read; the problem sits on the last one.
    void At(size_t offset) {
        const JsonPosition p = JsonValue::PositionIn(text_, offset > 0 ? offset - 1 : 0);
        error.line = p.line;
        error.column = p.column;
    }
    bool Fail(std::string message) {
        error.message = std::move(message);
        At(Offset());
        return false;
    }

    // A view: the text must outlive the builder.
    std::string_view text_;
    const char** cursor_;
    std::vector<Container> open_;
    std::vector<JsonValue> items_;    // elements of the open arrays, innermost last
    std::vector<JsonMember> members_; // members of the open objects, innermost last
    // Holds the key between its event and the Slot of its value.
    std::string key_;
};

// The scratch stacks move values as they grow; a copy there would copy whole subtrees.
static_assert(std::is_nothrow_move_constructible_v<JsonValue> && std::is_nothrow_move_constructible_v<JsonMember>);

namespace {

// The accessors return references, so they need objects that outlive the call to stand for
// "nothing there".
const std::string kNoString;
const std::vector<JsonValue> kNoItems;
const std::vector<JsonMember> kNoMembers;
const JsonValue kNull;

void AppendQuoted(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
                out += kHex[static_cast<unsigned char>(c) & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// Bytes of the well-formed UTF-8 sequence at s[i]; 0 when broken, with `bad` bytes to replace.
size_t Utf8Length(std::string_view s, size_t i, size_t& bad) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = b(i);
    size_t n = 0;
    // The range is narrower after four lead bytes: E0 and F0 exclude overlong forms, ED excludes
    // surrogates, and F4 excludes code points above U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (lead < 0x80) return 1;
    // C0 and C1 could only start overlong forms, so they are left with n at 0, as are stray
    // continuation bytes and leads above F4.
    if (lead >= 0xC2 && lead <= 0xDF) n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) n = 3, lo = lead == 0xE0 ? 0xA0 : 0x80, hi = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4) n = 4, lo = lead == 0xF0 ? 0x90 : 0x80, hi = lead == 0xF4 ? 0x8F : 0xBF;
    bad = 1;
    if (n == 0) return 0;
    for (size_t k = 1; k < n; ++k) {
        // A byte that breaks a sequence may start the next one, so only the bytes before it go.
        if (i + k >= s.size()) return bad = s.size() - i, 0;
        // Only the second byte has the special range; later ones may be anything from 80 to BF.
        const unsigned char c = b(i + k);
        if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return bad = k, 0;
    }
    return n;
}

// Replaces each broken UTF-8 sequence with U+FFFD; most strings pass untouched.
void AppendText(std::string& out, std::string_view s) {
    size_t bad = 0;
    size_t i = 0;
    while (i < s.size() && Utf8Length(s, i, bad) != 0) i += Utf8Length(s, i, bad);
    if (i == s.size()) return AppendQuoted(out, s);
    // The intact start is copied as it is and the rest goes sequence by sequence. The bytes E2 82
    // 41 break at 41, so the first two become one U+FFFD and 41 is read again as "A".
    std::string fixed(s.substr(0, i));
    while (i < s.size()) {
        const size_t n = Utf8Length(s, i, bad);
        if (n == 0) {
            // U+FFFD encoded as UTF-8.
            fixed += "\xEF\xBF\xBD";
            i += bad;
        } else {
            fixed.append(s.substr(i, n));
            i += n;
        }
    }
    AppendQuoted(out, fixed);
}

// Digits and decimal exponent laid out as NumberText promises; `digits` holds no point.
std::string LayOut(bool negative, std::string digits, int exponent) {
    const int k = static_cast<int>(digits.size());
    // The exponent belongs to the first digit: "12345" with exponent 2 means 1.2345e2, so n is 3
    // and the result is "123.45".
    const int n = exponent + 1; // digits before the point
    std::string s = negative ? "-" : "";
    // Whole numbers: "12" with exponent 3 has n = 4, gets two zeros and becomes "1200.0". The ".0"
    // makes it read back as a float.
    if (k <= n && n <= 15) {
        s += digits;
        s.append(static_cast<size_t>(n - k), '0');
        s += ".0";
    } else if (0 < n && n <= 15) {
        s += digits.substr(0, static_cast<size_t>(n));
        s += '.';
        s += digits.substr(static_cast<size_t>(n));
    } else if (-4 < n && n <= 0) {
        // "5" with exponent -3 has n = -2: two zeros follow the point, giving "0.005".
        s += "0.";
        s.append(static_cast<size_t>(-n), '0');
        s += digits;
    } else {
        // Scientific form for the rest: a 1 with exponent 15 has n = 16 and becomes "1e+15", and
        // with exponent -5 it becomes "1e-05".
        s += digits[0];
        if (k > 1) {
            s += '.';
            s += digits.substr(1);
        }
        const int e = n - 1;
        s += e < 0 ? "e-" : "e+";
        const std::string magnitude = std::to_string(e < 0 ? -e : e);
        // The exponent has at least two digits.
        if (magnitude.size() < 2) s += '0';
        s += magnitude;
    }
    return s;
}

// Shortest scientific text of a finite, non-zero number, laid out.
template <class F>
std::string ShortestText(F v) {
    char buffer[64];
    // The shortest digits depend on F: the float 0.1f gives 1e-01, while the same value widened to
    // double would need many more digits. 1234.5 gives 1.2345e+03, which splits into "12345" and 3
    // and is laid out as "1234.5".
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<size_t>(r.ptr - buffer));
    const bool negative = text[0] == '-';
    const size_t e = text.find('e');
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    int exponent = 0;
    // from_chars accepts a minus sign but no plus, so a plus is stepped over.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    return LayOut(negative, std::move(digits), exponent);
}

void AppendDouble(std::string& out, double v) {
    // JSON has no spelling for infinity or NaN.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    const std::string_view text(buffer, static_cast<size_t>(r.ptr - buffer));
    out += text;
    // "2" would read back as an integer.
    if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

void NewLine(std::string& out, int indent, int level) {
    out += '\n';
    out.append(static_cast<size_t>(indent) * static_cast<size_t>(level), ' ');
}

} // namespace

JsonValue::JsonValue(Kind k) : kind_(k) {}
JsonValue::JsonValue(std::nullptr_t) {}
JsonValue::JsonValue(bool v) : kind_(Kind::Bool), bool_(v) {}
JsonValue::JsonValue(int v) : JsonValue(static_cast<std::int64_t>(v)) {}
JsonValue::JsonValue(std::int64_t v) : kind_(Kind::Integer), negative_(v < 0) {
    // Unsigned arithmetic keeps the lowest value's magnitude exact.
    magnitude_ = negative_ ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}
JsonValue::JsonValue(std::uint64_t v) : kind_(Kind::Integer), magnitude_(v) {}
// text_ stays empty, which tells Dump and ToFloat to work from the double.
JsonValue::JsonValue(double v) : kind_(Kind::Float), float_(v) {}
JsonValue::JsonValue(std::string v) : kind_(Kind::String), text_(std::move(v)) {}
// Without this overload a string literal would pick the bool constructor, as pointer to bool is a
// built-in conversion. The pointer must not be null.
JsonValue::JsonValue(const char* v) : JsonValue(std::string(v)) {}
JsonValue JsonValue::Array(std::initializer_list<JsonValue> items) {
    JsonValue a(Kind::Array);
    a.items_.assign(items.begin(), items.end());
    return a;
}
JsonValue JsonValue::Object() { return JsonValue(Kind::Object); }

JsonValue JsonValue::FromFloat(float v) {
    if (!std::isfinite(v)) return JsonValue();
    JsonValue f(Kind::Float);
    // Zero is handled apart because ShortestText needs a non-zero number; the sign of a negative
    // zero is kept.
    f.text_ = v == 0 ? (std::signbit(v) ? "-0.0" : "0.0") : ShortestText(v);
    // The double nearest to the text, not the widened float: 0.1f gives 0.1 rather than
    // 0.10000000149. This is the number that parsing the dumped text gives as well.
    f.float_ = std::strtod(f.text_.c_str(), nullptr);
    return f;
}

std::string JsonValue::NumberText(double v) {
    if (!std::isfinite(v)) return "null";
    if (v == 0) return std::signbit(v) ? "-0.0" : "0.0";
    return ShortestText(v);
}

JsonPosition JsonValue::PositionIn(std::string_view text, size_t offset) {
    if (offset > text.size()) offset = text.size();
    JsonPosition p{1, 1};
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

bool JsonValue::Parse(std::string_view text, JsonValue& out, JsonError& error) {
    // Shared by the iterator, which moves it, and the builder, which reads it.
    const char* cursor = text.data();
    JsonBuilder builder(text, &cursor);
    TrackingIterator first(text.data(), &cursor), last(text.data() + text.size(), nullptr);
    std::string thrown;
    bool ok = false;
    try {
        // The last two arguments make text after the document an error and let comments be
        // skipped.
        ok = nlohmann::json::sax_parse(first, last, &builder, nlohmann::json::input_format_t::json, true, true);
    } catch (const std::exception& e) {
        thrown = ParserMessage(e.what());
    }
    if (!ok) {
        // The builder's own error wins, as it has a position; the text of an exception is used
        // only when the builder recorded no message. On failure out is left untouched.
        error = builder.error;
        if (error.message.empty()) error.message = thrown.empty() ? "not valid JSON" : thrown;
        return false;
    }
    out = std::move(builder.root);
    return true;
}

// Magnitudes above 2^53 may be rounded; a value that is not a number gives 0.
double JsonValue::numberValue() const {
    if (kind_ == Kind::Float) return float_;
    if (kind_ != Kind::Integer) return 0;
    const double m = static_cast<double>(magnitude_);
    return negative_ ? -m : m;
}

const std::string& JsonValue::stringValue() const { return kind_ == Kind::String ? text_ : kNoString; }

// Only values of kind Integer convert: a float such as 2.0 gives nothing, even though it is whole.
std::optional<std::int64_t> JsonValue::ToInt64() const {
    if (kind_ != Kind::Integer) return std::nullopt;
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (!negative_) {
        if (magnitude_ > kMax) return std::nullopt;
        return static_cast<std::int64_t>(magnitude_);
    }
    if (magnitude_ > kMax + 1) return std::nullopt;
    // The lowest value has magnitude kMax + 1, which does not fit a positive int64, so it is
    // returned directly instead of being negated.
    if (magnitude_ == kMax + 1) return std::numeric_limits<std::int64_t>::min();
    return -static_cast<std::int64_t>(magnitude_);
}

std::optional<std::uint64_t> JsonValue::ToUint64() const {
    if (kind_ != Kind::Integer || (negative_ && magnitude_ != 0)) return std::nullopt;
    return magnitude_;
}

std::optional<float> JsonValue::ToFloat() const {
    if (kind_ == Kind::Integer) {
        const float m = static_cast<float>(magnitude_);
        return negative_ ? -m : m;
    }
    if (kind_ != Kind::Float) return std::nullopt;
    // Going from text straight to float rounds once; through the double it would round twice and
    // could land on a neighbouring float.
    if (!text_.empty()) {
        float f = 0;
        const auto r = std::from_chars(text_.data(), text_.data() + text_.size(), f);
        // 1e-60 and 1e60 both come back as out of range. The double tells them apart: the first is
        // below 1 and becomes a zero with its sign, the second gives nothing.
        if (r.ec == std::errc()) return f;
        // Out of range: too small rounds to zero, too large has no float.
        if (r.ec == std::errc::result_out_of_range && std::fabs(float_) < 1)
            return std::copysign(0.0f, static_cast<float>(float_));
        return std::nullopt;
    }
    // Tested before the cast, because converting a double beyond the float range is undefined.
    if (!std::isfinite(float_) || std::fabs(float_) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(float_);
}

const std::vector<JsonValue>& JsonValue::items() const { return kind_ == Kind::Array ? items_ : kNoItems; }

const std::vector<JsonMember>& JsonValue::members() const { return kind_ == Kind::Object ? members_ : kNoMembers; }

size_t JsonValue::size() const {
    if (kind_ == Kind::Array) return items_.size();
    if (kind_ == Kind::Object) return members_.size();
    return 0;
}

// An index past the end and a stored null look the same to the caller.
const JsonValue& JsonValue::operator[](size_t index) const {
    return kind_ == Kind::Array && index < items_.size() ? items_[index] : kNull;
}

// A null pointer means there is no such key, which a key holding null does not give. The search is
// linear.
const JsonValue* JsonValue::Find(std::string_view key) const {
    if (kind_ != Kind::Object) return nullptr;
    for (const JsonMember& m : members_)
        if (m.key == key) return &m.value;
    return nullptr;
}

std::string JsonValue::StringOr(std::string_view key, std::string_view fallback) const {
    const JsonValue* v = Find(key);
    // The fallback also covers a key whose value is not a string.
    return v && v->isString() ? v->text_ : std::string(fallback);
}

JsonValue& JsonValue::Append(JsonValue v) {
    // A value of another kind is replaced by an empty array and loses its content. The returned
    // reference holds until the next Append.
    if (kind_ != Kind::Array) *this = Array();
    items_.push_back(std::move(v));
    return items_.back();
}

JsonValue& JsonValue::Set(std::string key, JsonValue v) {
    // As in Append, another kind of value is discarded first.
    if (kind_ != Kind::Object) *this = Object();
    for (JsonMember& m : members_)
        if (m.key == key) return m.value = std::move(v);
    // New keys go to the end and existing ones are overwritten in place, so Dump prints keys in
    // the order they were first set. Adding a member may invalidate references returned earlier.
    members_.push_back(JsonMember{std::move(key), std::move(v)});
    return members_.back().value;
}

// A negative indent writes everything on one line; 0 still breaks lines, but without leading
// spaces.
std::string JsonValue::Dump(int indent) const {
    std::string out;
    DumpTo(out, indent, 0);
    return out;
}

void JsonValue::DumpTo(std::string& out, int indent, int level) const {
    switch (kind_) {
    case Kind::Null: out += "null"; break;
    case Kind::Bool: out += bool_ ? "true" : "false"; break;
    case Kind::Integer:
        // Zero is written without a sign.
        if (negative_ && magnitude_ != 0) out += '-';
        out += std::to_string(magnitude_);
        break;
    case Kind::Float:
        // A parsed 1.50 goes out as 1.50 again; only a float made from a double is formatted here.
        if (!text_.empty()) out += text_;
        else AppendDouble(out, float_);
        break;
    case Kind::String: AppendText(out, text_); break;
    case Kind::Array:
    case Kind::Object: {
        const bool array = kind_ == Kind::Array;
        const size_t count = array ? items_.size() : members_.size();
        out += array ? '[' : '{';
        for (size_t i = 0; i < count; ++i) {
            if (i > 0) out += ',';
            if (indent >= 0) NewLine(out, indent, level + 1);
            if (array) {
                items_[i].DumpTo(out, indent, level + 1);
            } else {
                AppendText(out, members_[i].key);
                out += indent >= 0 ? ": " : ":";
                members_[i].value.DumpTo(out, indent, level + 1);
            }
        }
        // Skipped for an empty container, which stays "[]" or "{}" on one line.
        if (indent >= 0 && count > 0) NewLine(out, indent, level);
        out += array ? ']' : '}';
        break;
    }
    }
}

bool JsonValue::operator==(const JsonValue& other) const {
    // The integer 1 and the float 1.0 differ in kind and are therefore not equal.
    if (kind_ != other.kind_) return false;
    switch (kind_) {
    case Kind::Null: return true;
    case Kind::Bool: return bool_ == other.bool_;
    case Kind::Integer: return negative_ == other.negative_ && magnitude_ == other.magnitude_;
    // Compares the numbers and not their texts, so 1.5 equals 1.50.
    case Kind::Float: return float_ == other.float_;
    case Kind::String: return text_ == other.text_;
    case Kind::Array: return items_ == other.items_;
    // Order counts: two objects with the same members in a different order are not equal.
    case Kind::Object: return members_ == other.members_;
    }
    return false;
}

} // namespace engine::content
