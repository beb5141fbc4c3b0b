/*
 * Turns save records into JSON text and back. Both directions walk a record with
 * game::ForEachField, so member names and their order come from the record layouts and not from
 * this code. Writer appends to one string through Emit overloads picked by member type; Reader
 * mirrors them with Read overloads and keeps the path to the current value for its messages.
 * Reader reports trouble by throwing Failure, which SaveJson::Read catches and turns into false
 * and an error text. A new member type needs an overload on both sides.
 */
#include "apps/savetool/SaveJson.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "engine/content/JsonValue.h"

namespace savetool {
namespace {

using engine::content::JsonMember;
using engine::content::JsonValue;
using game::AccessoriesType;
using game::SaveMap;
using game::Uuid;

// ---------------------------------------------------------------------------------------------
// Writing

class Writer {
public:
    // The output so far. An Emit adds no comma or line break after its value; the enclosing object
    // or sequence does that, since only it knows whether another element follows.
    std::string text;

    void Indent(int level) { text.append(static_cast<std::size_t>(2 * level), ' '); }

    void Emit(bool v, int) { text += v ? "true" : "false"; }
    void Emit(std::int32_t v, int) { text += std::to_string(v); }
    void Emit(std::uint32_t v, int) { text += std::to_string(v); }
    void Emit(AccessoriesType v, int) { text += std::to_string(static_cast<std::int32_t>(v)); }
    void Emit(const Uuid& v, int) {
        text += '"';
        text += v.ToString();
        text += '"';
    }
    // JSON has no number for NaN or the infinities, so they go out as strings, which Reader
    // accepts for float members only.
    void Emit(float v, int) {
        if (std::isnan(v)) {
            text += "\"NaN\"";
        } else if (std::isinf(v)) {
            text += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        } else if (v == 0 && std::signbit(v)) {
            text += "-0.0"; // "-0" would read back as the integer 0
        } else {
            char buffer[32];
            // Without a precision argument, to_chars gives the shortest text that reads back to
            // the same float, such as 0.1 or 5. That takes far fewer than 32 characters, so the
            // result needs no error check. No terminating zero is written, hence the append up to
            // result.ptr.
            auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
            text.append(buffer, result.ptr);
        }
    }

    template <game::SaveRecordType T>
    void Emit(const T& record, int level) {
        text += "{\n";
        constexpr std::size_t count = std::tuple_size_v<std::remove_const_t<decltype(game::RecordLayout<T>::kFields)>>;
        std::size_t i = 0;
        // The names are written without escaping, so a layout must use member names that are valid
        // inside a JSON string as they stand.
        game::ForEachField(record, [&](std::string_view name, const auto& member) {
            Indent(level + 1);
            text += "\"";
            text += name;
            text += "\": ";
            Emit(member, level + 1);
            // Counts before comparing: with two fields, the first gives 1 < 2 and a comma, the
            // second 2 < 2 and only the line break.
            text += ++i < count ? ",\n" : "\n";
        });
        Indent(level);
        text += "}";
    }

    template <class T>
    void Emit(const std::optional<T>& v, int level) {
        if (v) Emit(*v, level);
        else text += "null";
    }

    template <class T>
    void Emit(const std::vector<T>& list, int level) {
        Sequence(list.size(), level, [&](std::size_t i, int l) { Emit(list[i], l); });
    }

    template <class K, class V>
    void Emit(const SaveMap<K, V>& map, int level) {
        // Sequence asks for elements by index, so the entries are first collected as pointers in
        // stored order. They stay valid because the map is not changed while it is written.
        std::vector<const typename SaveMap<K, V>::Entry*> entries;
        for (const auto& e : map) entries.push_back(&e);
        Sequence(entries.size(), level, [&](std::size_t i, int l) {
            // A pair is itself a sequence of two, with the key at index 0 and the value at index
            // 1, each on its own line.
            Sequence(2, l, [&](std::size_t j, int l2) {
                if (j == 0) Emit(entries[i]->first, l2);
                else Emit(entries[i]->second, l2);
            });
        });
    }

    // Writes an array and calls element for each index with the level it should use. The opening
    // bracket is not indented, because the caller has already placed it after a name or an indent.
    // At level 1 the elements get 4 spaces and the closing bracket 2. An empty array stays on one
    // line.
    template <class F>
    void Sequence(std::size_t count, int level, F&& element) {
        if (count == 0) {
            text += "[]";
            return;
        }
        text += "[\n";
        for (std::size_t i = 0; i < count; ++i) {
            Indent(level + 1);
            element(i, level + 1);
            text += i + 1 < count ? ",\n" : "\n";
        }
        Indent(level);
        text += "]";
    }
};

// ---------------------------------------------------------------------------------------------
// Reading

struct Failure {
    // The finished text, path included. Failure is thrown by Reader::Fail and must not get past
    // SaveJson::Read.
    std::string message;
};

class Reader {
public:
    // A stack of parts leading to the value being read, starting with the outer member that holds
    // the record. Step adds and removes the rest.
    std::vector<std::string> path{"value"};

    // Joins the parts with dots, but puts none before an index: value, PlayerWeapons, [1] becomes
    // value.PlayerWeapons[1]. Parts must not be empty, since the first character is looked at.
    [[noreturn]] void Fail(const std::string& what) const {
        std::string where;
        for (const auto& part : path) {
            if (!where.empty() && part.front() != '[') where += '.';
            where += part;
        }
        throw Failure{where + ": " + what};
    }
    // "expected WHAT, found VALUE"
    [[noreturn]] void Expected(std::string_view what, const JsonValue& found) const {
        std::string message = "expected ";
        message += what;
        message += ", found ";
        message += found.Dump();
        Fail(message);
    }
    static std::string Index(std::size_t i) {
        std::string part = "[";
        part += std::to_string(i);
        part += ']';
        return part;
    }

    // Adds a part to the path for as long as it lives and removes it on return and on a throw
    // alike. Fail has built its message before the unwinding starts. It has to be a named
    // variable, as a temporary would drop the part at once.
    struct Step {
        Reader& r;
        Step(Reader& r, std::string part) : r(r) { r.path.push_back(std::move(part)); }
        ~Step() { r.path.pop_back(); }
    };

    // Accepts a number only if it fits I, so nothing is cut off by the cast. 4294967295 fits an
    // unsigned 32-bit member but is above the signed limit of 2147483647 and is refused there. The
    // signed branch is for values ToUint64 does not give, such as negative ones, which fall below
    // the minimum 0 of an unsigned member.
    template <class I>
    I Integer(const JsonValue& j, const char* what) {
        if (const std::optional<std::uint64_t> v = j.ToUint64()) {
            if (*v <= static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return static_cast<I>(*v);
        } else if (const std::optional<std::int64_t> s = j.ToInt64()) {
            if (*s >= static_cast<std::int64_t>(std::numeric_limits<I>::min()) &&
                *s <= static_cast<std::int64_t>(std::numeric_limits<I>::max()))
                return static_cast<I>(*s);
        }
        Expected(what, j);
    }

    void Read(const JsonValue& j, bool& out) {
        if (!j.isBool()) Expected("true or false", j);
        out = j.boolValue();
    }
    void Read(const JsonValue& j, std::int32_t& out) { out = Integer<std::int32_t>(j, "a 32-bit signed integer"); }
    void Read(const JsonValue& j, std::uint32_t& out) { out = Integer<std::uint32_t>(j, "a 32-bit unsigned integer"); }
    void Read(const JsonValue& j, AccessoriesType& out) {
        out = static_cast<AccessoriesType>(Integer<std::int32_t>(j, "an attachment kind (integer)"));
    }
    // Straight from the text to float32, so a shortest text comes back as the float it was written from.
    void Read(const JsonValue& j, float& out) {
        const std::string& word = j.stringValue();
        if (const std::optional<float> f = j.ToFloat()) {
            out = *f;
        } else if (word == "NaN") {
            // A NaN comes back as this one quiet NaN, since the word carries no sign or payload
            // bits.
            out = std::numeric_limits<float>::quiet_NaN();
        } else if (word == "Infinity") {
            out = std::numeric_limits<float>::infinity();
        } else if (word == "-Infinity") {
            out = -std::numeric_limits<float>::infinity();
        } else {
            // Tells a number too large for a float apart from something that is no number at all.
            Expected(j.isNumber() ? "a number within float range" : "a number", j);
        }
    }
    void Read(const JsonValue& j, Uuid& out) {
        std::optional<Uuid> u = j.isString() ? Uuid::Parse(j.stringValue()) : std::nullopt;
        if (!u) Expected("a UUID text such as \"00112233-4455-6677-8899-aabbccddeeff\"", j);
        out = *u;
    }

    // Members are looked up by name, so the JSON may list them in another order than the layout.
    // Each declared member must be there, and an undeclared one is refused.
    template <game::SaveRecordType T>
    void Read(const JsonValue& j, T& out) {
        if (!j.isObject()) {
            std::string message = "expected an object with the members of ";
            message += game::RecordLayout<T>::kRecordName;
            Fail(message);
        }
        std::size_t found = 0;
        game::ForEachField(out, [&](std::string_view name, auto& member) {
            const JsonValue* value = j.Find(name);
            if (!value) {
                std::string message = "member \"";
                message += name;
                message += "\" is missing";
                Fail(message);
            }
            ++found;
            // Added only after the lookup, so a missing member is reported at the object that
            // lacks it and a bad value at the member itself.
            Step step(*this, std::string(name));
            Read(*value, member);
        });
        // When the counts agree, no member is left over and the search is skipped. Otherwise the
        // first key that matches no declared name is reported.
        if (found != j.size())
            for (const JsonMember& m : j.members()) {
                bool known = false;
                game::ForEachField(out, [&](std::string_view name, const auto&) { known = known || name == m.key; });
                if (!known) Fail("unknown member \"" + m.key + "\"");
            }
    }

    template <class T>
    void Read(const JsonValue& j, std::optional<T>& out) {
        if (j.isNull()) {
            out.reset();
            return;
        }
        // Read into a local first, so the optional is assigned only once the value has been read
        // in full.
        T value{};
        Read(j, value);
        out = std::move(value);
    }

    template <class T>
    void Read(const JsonValue& j, std::vector<T>& out) {
        if (!j.isArray()) Expected("an array", j);
        out.clear();
        for (std::size_t i = 0; i < j.size(); ++i) {
            Step step(*this, Index(i));
            T value{};
            Read(j[i], value);
            out.push_back(std::move(value));
        }
    }

    template <class K, class V>
    void Read(const JsonValue& j, SaveMap<K, V>& out) {
        if (!j.isArray()) Expected("an array of [key, value] pairs", j);
        out.Clear();
        // Remembers the keys seen so far, so that a repeated one is refused with its place before
        // AppendNew is reached.
        std::unordered_set<K> keys;
        for (std::size_t i = 0; i < j.size(); ++i) {
            Step step(*this, Index(i));
            const JsonValue& pair = j[i];
            if (!pair.isArray() || pair.size() != 2) Expected("a [key, value] pair", pair);
            K key{};
            V value{};
            {
                // The inner braces end this step before the value's begins. Without them a bad
                // value in entry 3 would be reported at [3][0][1] instead of [3][1].
                Step keyStep(*this, "[0]");
                Read(pair[0], key);
                if (!keys.insert(key).second) Fail("the key appears twice");
            }
            {
                Step valueStep(*this, "[1]");
                Read(pair[1], value);
            }
            out.AppendNew(key, std::move(value));
        }
    }
};

// False means only that the type name is a different one; a matching name with a bad value throws.
// The record is assigned after the whole value has been read, so a failure leaves it as it was.
template <class T>
bool ReadAs(const JsonValue& value, std::string_view type, game::AnySaveRecord& record) {
    if (type != game::RecordLayout<T>::kRecordName) return false;
    T out{};
    Reader().Read(value, out);
    record = std::move(out);
    return true;
}

// Tries the alternatives of AnySaveRecord in turn and stops at the first whose name matches. The
// result is false if none does.
template <std::size_t... I>
bool ReadAny(const JsonValue& value, std::string_view type, game::AnySaveRecord& record, std::index_sequence<I...>) {
    return (ReadAs<std::variant_alternative_t<I, game::AnySaveRecord>>(value, type, record) || ...);
}

} // namespace

std::string SaveJson::Write(const game::AnySaveRecord& record) {
    Writer w;
    std::visit(
        [&](const auto& r) {
            w.text += "{\n  \"type\": \"";
            w.text += game::RecordLayout<std::remove_cvref_t<decltype(r)>>::kRecordName;
            w.text += "\",\n  \"value\": ";
            // Level 1, because the record sits inside the outer object: its members are indented
            // by 4 spaces and its closing brace by 2.
            w.Emit(r, 1);
            w.text += "\n}\n";
        },
        record);
    return w.text;
}

// On failure the error is set and the record keeps its old content. There are four ways to fail:
// text that is not JSON, a wrong outer shape, a value that does not fit its type, and an unknown
// type name.
bool SaveJson::Read(const std::string& text, game::AnySaveRecord& record, std::string& error) {
    JsonValue root;
    engine::content::JsonError parseError;
    if (!JsonValue::Parse(text, root, parseError)) {
        error = parseError.ToString();
        return false;
    }
    const JsonValue* typeName = root.Find("type");
    const JsonValue* value = root.Find("value");
    // The size check makes type and value the only members allowed, so a misspelt or additional
    // one is not silently ignored.
    if (!typeName || !typeName->isString() || !value || root.size() != 2) {
        error = "expected {\"type\": RECORD_TYPE_NAME, \"value\": VALUE}";
        return false;
    }
    const std::string& type = typeName->stringValue();
    try {
        // The index list is as long as the variant, so an alternative added to AnySaveRecord is
        // tried without a change here.
        if (ReadAny(*value, type, record, std::make_index_sequence<std::variant_size_v<game::AnySaveRecord>>{}))
            return true;
    } catch (const Failure& f) {
        error = f.message;
        return false;
    }
    error = "\"" + type + "\" is not a save record type";
    return false;
}

} // namespace savetool
