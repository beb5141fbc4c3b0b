#include "engine/content/JsonValue.h"

#include "engine/content/detail/Json.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine::content {

std::string JsonError::ToString() const {
    std::string s = "parse error";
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

// Turns the parser's events into values, refusing repeated keys.
class JsonBuilder : public nlohmann::json_sax<detail::Json> {
public:
    JsonBuilder(std::string_view text, const char** cursor) : text_(text), cursor_(cursor) {}

    JsonValue root;
    JsonError error;

    bool null() override { return Put(JsonValue()); }
    bool boolean(bool v) override { return Put(JsonValue(v)); }
    bool number_integer(number_integer_t v) override { return Put(JsonValue(static_cast<std::int64_t>(v))); }
    bool number_unsigned(number_unsigned_t v) override { return Put(JsonValue(static_cast<std::uint64_t>(v))); }
    bool number_float(number_float_t v, const string_t& text) override {
        JsonValue f(static_cast<double>(v));
        f.text_ = text;
        return Put(std::move(f));
    }
    bool string(string_t& v) override { return Put(JsonValue(std::move(v))); }
    bool binary(binary_t&) override { return Fail("binary values are not JSON"); }
    bool start_object(std::size_t) override { return Open(JsonValue::Object()); }
    bool key(string_t& k) override {
        if (stack_.back()->Find(k)) {
            error.message = "key \"" + k + "\" appears twice in one object";
            AtKeyStart();
            return false;
        }
        key_ = std::move(k);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(JsonValue::Array()); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        error.message = detail::ParserMessage(ex.what());
        At(position);
        return false;
    }

private:
    // Containers only grow at the innermost open level, so the pointers on the stack stay valid.
    JsonValue* Add(JsonValue v) {
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        JsonValue& top = *stack_.back();
        if (top.isArray()) {
            top.items_.push_back(std::move(v));
            return &top.items_.back();
        }
        top.members_.push_back(JsonMember{std::move(key_), std::move(v)});
        return &top.members_.back().value;
    }
    bool Put(JsonValue v) {
        Add(std::move(v));
        return true;
    }
    bool Open(JsonValue v) {
        stack_.push_back(Add(std::move(v)));
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }
    // Offsets count characters read; the problem sits on the last one.
    void At(size_t offset) {
        const detail::TextPosition p = detail::PositionOf(text_, offset > 0 ? offset - 1 : 0);
        error.line = p.line;
        error.column = p.column;
    }
    // The parser has just read the key's closing quote; the place to show is its opening one.
    void AtKeyStart() {
        size_t i = static_cast<size_t>(*cursor_ - text_.data());
        i = i >= 2 ? i - 2 : 0;
        while (i > 0) {
            if (text_[i] == '"') {
                size_t slashes = 0;
                while (i > slashes && text_[i - 1 - slashes] == '\\') ++slashes;
                if (slashes % 2 == 0) break;
            }
            --i;
        }
        const detail::TextPosition p = detail::PositionOf(text_, i);
        error.line = p.line;
        error.column = p.column;
    }
    bool Fail(std::string message) {
        error.message = std::move(message);
        At(static_cast<size_t>(*cursor_ - text_.data()));
        return false;
    }

    std::string_view text_;
    const char** cursor_;
    std::vector<JsonValue*> stack_;
    std::string key_;
};

namespace {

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

void AppendDouble(std::string& out, double v) {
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
JsonValue::JsonValue(double v) : kind_(Kind::Float), float_(v) {}
JsonValue::JsonValue(std::string v) : kind_(Kind::String), text_(std::move(v)) {}
JsonValue::JsonValue(const char* v) : JsonValue(std::string(v)) {}
JsonValue JsonValue::Array() { return JsonValue(Kind::Array); }
JsonValue JsonValue::Object() { return JsonValue(Kind::Object); }

bool JsonValue::Parse(std::string_view text, JsonValue& out, JsonError& error) {
    const char* cursor = text.data();
    JsonBuilder builder(text, &cursor);
    std::string thrown;
    if (!detail::SaxParse(text, builder, cursor, thrown)) {
        error = builder.error;
        if (error.message.empty()) error.message = thrown.empty() ? "not valid JSON" : thrown;
        return false;
    }
    out = std::move(builder.root);
    return true;
}

double JsonValue::numberValue() const {
    if (kind_ == Kind::Float) return float_;
    if (kind_ != Kind::Integer) return 0;
    const double m = static_cast<double>(magnitude_);
    return negative_ ? -m : m;
}

const std::string& JsonValue::stringValue() const { return kind_ == Kind::String ? text_ : kNoString; }

std::optional<std::int64_t> JsonValue::ToInt64() const {
    if (kind_ != Kind::Integer) return std::nullopt;
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (!negative_) {
        if (magnitude_ > kMax) return std::nullopt;
        return static_cast<std::int64_t>(magnitude_);
    }
    if (magnitude_ > kMax + 1) return std::nullopt;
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
    if (!text_.empty()) {
        float f = 0;
        const auto r = std::from_chars(text_.data(), text_.data() + text_.size(), f);
        if (r.ec == std::errc()) return f;
        // Out of range: too small rounds to zero, too large has no float.
        if (r.ec == std::errc::result_out_of_range && std::fabs(float_) < 1)
            return std::copysign(0.0f, static_cast<float>(float_));
        return std::nullopt;
    }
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

const JsonValue& JsonValue::operator[](size_t index) const {
    return kind_ == Kind::Array && index < items_.size() ? items_[index] : kNull;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    if (kind_ != Kind::Object) return nullptr;
    for (const JsonMember& m : members_)
        if (m.key == key) return &m.value;
    return nullptr;
}

std::string JsonValue::StringOr(std::string_view key, std::string_view fallback) const {
    const JsonValue* v = Find(key);
    return v && v->isString() ? v->text_ : std::string(fallback);
}

JsonValue& JsonValue::Append(JsonValue v) {
    if (kind_ != Kind::Array) *this = Array();
    items_.push_back(std::move(v));
    return items_.back();
}

JsonValue& JsonValue::Set(std::string key, JsonValue v) {
    if (kind_ != Kind::Object) *this = Object();
    for (JsonMember& m : members_)
        if (m.key == key) return m.value = std::move(v);
    members_.push_back(JsonMember{std::move(key), std::move(v)});
    return members_.back().value;
}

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
        if (negative_ && magnitude_ != 0) out += '-';
        out += std::to_string(magnitude_);
        break;
    case Kind::Float:
        if (!text_.empty()) out += text_;
        else AppendDouble(out, float_);
        break;
    case Kind::String: AppendQuoted(out, text_); break;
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
                AppendQuoted(out, members_[i].key);
                out += indent >= 0 ? ": " : ":";
                members_[i].value.DumpTo(out, indent, level + 1);
            }
        }
        if (indent >= 0 && count > 0) NewLine(out, indent, level);
        out += array ? ']' : '}';
        break;
    }
    }
}

bool JsonValue::operator==(const JsonValue& other) const {
    if (kind_ != other.kind_) return false;
    switch (kind_) {
    case Kind::Null: return true;
    case Kind::Bool: return bool_ == other.bool_;
    case Kind::Integer: return negative_ == other.negative_ && magnitude_ == other.magnitude_;
    case Kind::Float: return float_ == other.float_;
    case Kind::String: return text_ == other.text_;
    case Kind::Array: return items_ == other.items_;
    case Kind::Object: return members_ == other.members_;
    }
    return false;
}

} // namespace engine::content
