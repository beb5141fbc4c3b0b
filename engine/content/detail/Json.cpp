/*
 * Reads JSON through the SAX interface of nlohmann::json, once to build a document and, when
 * positions are wanted, again to find where given values start. Both handlers learn the read
 * position from a cursor that the iterator updates as the parser advances. ParseJson refuses
 * repeated keys, and Locate follows the same text with a JSON pointer that grows and shrinks with
 * the nesting. The remaining functions escape pointer segments, clean up parser messages and write
 * values as text.
 */
#include "engine/content/detail/Json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <unordered_map>

namespace engine::content::detail {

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
        // The end iterator has no cursor, so only the reading side moves the shared position.
        if (cursor_) *cursor_ = p_;
        return *this;
    }
    TrackingIterator operator++(int) {
        TrackingIterator old = *this;
        ++*this;
        return old;
    }
    // Compares positions alone; the begin and end iterators hold different cursors and must still
    // meet at the end of the text.
    bool operator==(const TrackingIterator& o) const { return p_ == o.p_; }
    bool operator!=(const TrackingIterator& o) const { return p_ != o.p_; }

private:
    const char* p_ = nullptr;
    const char** cursor_ = nullptr;
};

// Builds the document and refuses repeated keys.
class DomBuilder : public nlohmann::json_sax<Json> {
public:
    DomBuilder(std::string_view text, const char** cursor) : text_(text), cursor_(cursor) {}

    Json root;
    std::string error;
    TextPosition where;

    bool null() override { return Put(Json(nullptr)) != nullptr; }
    bool boolean(bool v) override { return Put(Json(v)) != nullptr; }
    bool number_integer(number_integer_t v) override { return Put(Json(v)) != nullptr; }
    bool number_unsigned(number_unsigned_t v) override { return Put(Json(v)) != nullptr; }
    bool number_float(number_float_t v, const string_t&) override { return Put(Json(v)) != nullptr; }
    bool string(string_t& v) override { return Put(Json(std::move(v))) != nullptr; }
    bool binary(binary_t&) override { return Fail("binary values are not JSON"); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool key(string_t& k) override {
        Json& top = *stack_.back();
        // Only the innermost open object is asked, so the same key may appear in different
        // objects.
        if (top.contains(k)) return Fail("key \"" + k + "\" appears twice in one object");
        // One pending key is enough: its value comes next, and Open stores a nested container
        // under it before any inner key replaces it.
        key_ = std::move(k);
        return true;
    }
    bool end_object() override {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override {
        stack_.pop_back();
        return true;
    }
    // The position counts the characters read, so one less is the offset of the last one, where
    // the problem showed up.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        error = ParserMessage(ex.what());
        where = PositionOf(text_, position > 0 ? position - 1 : 0);
        return false;
    }

private:
    // Stores a value as the root, as the next array element or under the pending key, and returns
    // its address in the tree so that Open can make it the current container.
    Json* Put(Json v) {
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        Json& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        Json& slot = top[key_];
        slot = std::move(v);
        return &slot;
    }
    bool Open(Json v) {
        Json* j = Put(std::move(v));
        // The stored addresses stay valid because a parent gains no further element while its
        // child is open; the child is popped first.
        stack_.push_back(j);
        return true;
    }
    bool Fail(std::string message) {
        error = std::move(message);
        // The cursor stands just past the last character read. For a repeated key that character
        // is its closing quote, so the error points there.
        size_t offset = static_cast<size_t>(*cursor_ - text_.data());
        where = PositionOf(text_, offset > 0 ? offset - 1 : 0);
        return false;
    }

    std::string_view text_;
    const char** cursor_;
    std::vector<Json*> stack_;
    std::string key_;
};

// Covers the characters of numbers, including signs, point and exponent, and of true, false and
// null. Scalar uses it to find where such a value begins.
bool IsTokenChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '+' ||
           c == '-';
}

// Finds the positions of chosen values by walking the text again with the current pointer in hand.
class Locator : public nlohmann::json_sax<Json> {
public:
    Locator(std::string_view text, const char** cursor, const std::vector<std::string>& pointers)
        : found(pointers.size()), text_(text), cursor_(cursor) {
        // The index leads from a matched pointer back to its slot in found, which has the order of
        // the caller's list.
        for (size_t i = 0; i < pointers.size(); ++i) wanted_.emplace(pointers[i], i);
    }
    std::vector<TextPosition> found;

    bool null() override { return Scalar(); }
    bool boolean(bool) override { return Scalar(); }
    bool number_integer(number_integer_t) override { return Scalar(); }
    bool number_unsigned(number_unsigned_t) override { return Scalar(); }
    bool number_float(number_float_t, const string_t&) override { return Scalar(); }
    bool string(string_t&) override { return StringValue(); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t& k) override {
        Level& l = levels_.back();
        // Drops the previous member before adding this one: with the base "/scenes/0", the pointer
        // "/scenes/0/name" is cut back and becomes "/scenes/0/file".
        pointer_.resize(l.base);
        AppendKey(pointer_, k);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    struct Level {
        size_t base; // pointer length of the container itself
        bool array;
        size_t next = 0;
    };
    size_t Offset() const { return static_cast<size_t>(*cursor_ - text_.data()); }
    // Arrays name their elements by position; objects already set the key.
    void EnterValue() {
        if (levels_.empty() || !levels_.back().array) return;
        Level& l = levels_.back();
        // With the base "/scenes" and next at 1, what the previous element left behind is cut off
        // and the pointer becomes "/scenes/1".
        pointer_.resize(l.base);
        AppendIndex(pointer_, l.next++);
    }
    void Record(size_t start) {
        auto it = wanted_.find(pointer_);
        if (it != wanted_.end()) found[it->second] = PositionOf(text_, start);
    }
    bool Scalar() {
        EnterValue();
        // Two backward scans follow, the first over what was read past the value, the second over
        // the value itself. In "[12, 5]" the comma has been read when 12 arrives, so the offset is
        // 4; the first scan gives 3 and the second stops at 1, where 12 starts.
        size_t end = Offset();
        // Numbers are only known to end once the next character has been read.
        size_t i = end;
        while (i > 0 && !IsTokenChar(text_[i - 1])) --i;
        while (i > 0 && IsTokenChar(text_[i - 1])) --i;
        Record(i);
        return true;
    }
    bool StringValue() {
        EnterValue();
        size_t i = Offset(); // just past the closing quote
        if (i >= 2) {
            // Steps to the last character inside the quotes, or to the opening quote of an empty
            // string. For "ab" in quotes at the start of the text, the offset is 4 and the search
            // for the opening quote begins at 2.
            i -= 2;
            while (i > 0) {
                if (text_[i] == '"') {
                    // A quote after an odd number of backslashes is escaped and belongs to the
                    // string; an even number, zero included, marks the opening quote.
                    size_t slashes = 0;
                    while (i > slashes && text_[i - 1 - slashes] == '\\') ++slashes;
                    if (slashes % 2 == 0) break;
                }
                --i;
            }
        }
        Record(i);
        return true;
    }
    bool Open(bool array) {
        EnterValue();
        // The opening bracket or brace has just been read, so the container starts one character
        // back.
        size_t at = Offset();
        Record(at > 0 ? at - 1 : 0);
        // The pointer names the container itself at this point, so its length is the base that
        // each child is appended to.
        levels_.push_back(Level{pointer_.size(), array});
        return true;
    }
    bool Close() {
        pointer_.resize(levels_.back().base);
        levels_.pop_back();
        return true;
    }

    std::string_view text_;
    const char** cursor_;
    std::unordered_map<std::string, size_t> wanted_;
    std::vector<Level> levels_;
    std::string pointer_;
};

} // namespace

std::string ParserMessage(const std::string& what) {
    size_t at = what.find("parse error");
    size_t colon = at == std::string::npos ? std::string::npos : what.find(": ", at);
    std::string m = colon == std::string::npos ? what : what.substr(colon + 2);
    // The parser quotes what it last read, which may be a broken byte sequence.
    for (char& c : m)
        if (static_cast<unsigned char>(c) >= 0x80 || static_cast<unsigned char>(c) < 0x20) c = '?';
    return m;
}

TextPosition PositionOf(std::string_view text, size_t offset) {
    if (offset > text.size()) offset = text.size();
    TextPosition p{1, 1};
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

bool SaxParse(std::string_view text, nlohmann::json_sax<Json>& handler, const char*& cursor, std::string& thrown) {
    cursor = text.data();
    TrackingIterator first(text.data(), &cursor), last(text.data() + text.size(), nullptr);
    try {
        // The last two arguments make the parser refuse anything after the document and skip
        // comments.
        return Json::sax_parse(first, last, &handler, nlohmann::json::input_format_t::json, true, true);
    } catch (const std::exception& e) {
        // Exceptions become a message and a false result, so callers have a single way to handle
        // failure.
        thrown = ParserMessage(e.what());
        return false;
    }
}

bool ParseJson(std::string_view text, Json& out, std::string& error, TextPosition& where) {
    const char* cursor = text.data();
    DomBuilder builder(text, &cursor);
    std::string thrown;
    if (!SaxParse(text, builder, cursor, thrown)) {
        // The handler's own message comes first because it belongs to the recorded position; a
        // caught exception only fills in when the handler gave none. On failure out is left as it
        // was.
        if (builder.error.empty()) builder.error = thrown;
        error = builder.error.empty() ? "not valid JSON" : builder.error;
        where = builder.where;
        return false;
    }
    out = std::move(builder.root);
    return true;
}

std::vector<TextPosition> Locate(std::string_view text, const std::vector<std::string>& pointers) {
    const char* cursor = text.data();
    Locator locator(text, &cursor, pointers);
    std::string ignored; // the text parsed once already; whatever was found stands
    SaxParse(text, locator, cursor, ignored);
    // A pointer that matched nothing keeps the default position in its slot.
    return locator.found;
}

// Locator builds its pointers with this and compares them as plain strings, so pointers passed to
// Locate must be escaped in the same way.
void AppendKey(std::string& pointer, std::string_view key) {
    pointer += '/';
    for (char c : key) {
        if (c == '~') pointer += "~0";
        else if (c == '/') pointer += "~1";
        else pointer += c;
    }
}

void AppendIndex(std::string& pointer, size_t index) {
    pointer += '/';
    pointer += std::to_string(index);
}

std::string DumpText(const Json& j, int indent) {
    // Invalid UTF-8 is written as a replacement character; the default handler would throw
    // instead.
    return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string FloatText(float value) {
    char buf[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // such as 0.1.
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

Json FloatJson(float value) {
    // JSON numbers have no infinity or NaN, so infinities are written as strings and NaN as null.
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (std::isnan(value)) return nullptr;
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    *r.ptr = '\0';
    // Going through the short text keeps 0.1f as 0.1; widening the float directly would give
    // 0.10000000149011612. strtod needs the terminator set above, which to_chars does not write.
    return std::strtod(buf, nullptr);
}

} // namespace engine::content::detail
