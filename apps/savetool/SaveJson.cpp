#include "apps/savetool/SaveJson.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_set>
#include <nlohmann/json.hpp>

namespace savetool {
namespace {

using game::AccessoriesType;
using game::SaveMap;
using game::Uuid;

// Floats parse straight to float32, so a shortest text comes back as the float it was written from.
using Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// ---------------------------------------------------------------------------------------------
// Writing

class Writer {
public:
    std::string text;

    void Indent(int level) { text.append(static_cast<std::size_t>(2 * level), ' '); }

    void Emit(bool v, int) { text += v ? "true" : "false"; }
    void Emit(std::int32_t v, int) { text += std::to_string(v); }
    void Emit(std::uint32_t v, int) { text += std::to_string(v); }
    void Emit(AccessoriesType v, int) { text += std::to_string(static_cast<std::int32_t>(v)); }
    void Emit(const Uuid& v, int) { text += "\"" + v.ToString() + "\""; }
    void Emit(float v, int) {
        if (std::isnan(v)) {
            text += "\"NaN\"";
        } else if (std::isinf(v)) {
            text += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        } else if (v == 0 && std::signbit(v)) {
            text += "-0.0";  // "-0" would read back as the integer 0
        } else {
            char buffer[32];
            auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
            text.append(buffer, result.ptr);
        }
    }

    template <game::SaveRecordType T>
    void Emit(const T& record, int level) {
        text += "{\n";
        constexpr std::size_t count = std::tuple_size_v<std::remove_const_t<decltype(game::RecordLayout<T>::kFields)>>;
        std::size_t i = 0;
        game::ForEachField(record, [&](std::string_view name, const auto& member) {
            Indent(level + 1);
            text += "\"";
            text += name;
            text += "\": ";
            Emit(member, level + 1);
            text += ++i < count ? ",\n" : "\n";
        });
        Indent(level);
        text += "}";
    }

    template <class T>
    void Emit(const std::optional<T>& v, int level) {
        if (v)
            Emit(*v, level);
        else
            text += "null";
    }

    template <class T>
    void Emit(const std::vector<T>& list, int level) {
        Sequence(list.size(), level, [&](std::size_t i, int l) { Emit(list[i], l); });
    }

    template <class K, class V>
    void Emit(const SaveMap<K, V>& map, int level) {
        std::vector<const typename SaveMap<K, V>::Entry*> entries;
        for (const auto& e : map) entries.push_back(&e);
        Sequence(entries.size(), level, [&](std::size_t i, int l) {
            Sequence(2, l, [&](std::size_t j, int l2) {
                if (j == 0)
                    Emit(entries[i]->first, l2);
                else
                    Emit(entries[i]->second, l2);
            });
        });
    }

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
    std::string message;
};

class Reader {
public:
    std::vector<std::string> path{"value"};

    [[noreturn]] void Fail(const std::string& what) const {
        std::string where;
        for (const auto& part : path) {
            if (!where.empty() && part.front() != '[') where += '.';
            where += part;
        }
        throw Failure{where + ": " + what};
    }

    struct Step {
        Reader& r;
        Step(Reader& r, std::string part) : r(r) { r.path.push_back(std::move(part)); }
        ~Step() { r.path.pop_back(); }
    };

    template <class I>
    I Integer(const Json& j, const char* what) {
        if (j.is_number_unsigned()) {
            auto v = j.get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return static_cast<I>(v);
        } else if (j.is_number_integer()) {
            auto v = j.get<std::int64_t>();
            if (v >= static_cast<std::int64_t>(std::numeric_limits<I>::min()) &&
                v <= static_cast<std::int64_t>(std::numeric_limits<I>::max()))
                return static_cast<I>(v);
        }
        Fail(std::string("expected ") + what + ", found " + j.dump());
    }

    void Read(const Json& j, bool& out) {
        if (!j.is_boolean()) Fail("expected true or false, found " + j.dump());
        out = j.get<bool>();
    }
    void Read(const Json& j, std::int32_t& out) { out = Integer<std::int32_t>(j, "a 32-bit signed integer"); }
    void Read(const Json& j, std::uint32_t& out) { out = Integer<std::uint32_t>(j, "a 32-bit unsigned integer"); }
    void Read(const Json& j, AccessoriesType& out) {
        out = static_cast<AccessoriesType>(Integer<std::int32_t>(j, "an attachment kind (integer)"));
    }
    void Read(const Json& j, float& out) {
        if (j.is_number_float()) {
            out = j.get<float>();
        } else if (j.is_number_integer()) {
            out = static_cast<float>(j.get<std::int64_t>());
        } else if (j.is_number_unsigned()) {
            out = static_cast<float>(j.get<std::uint64_t>());
        } else if (j.is_string() && j.get<std::string>() == "NaN") {
            out = std::numeric_limits<float>::quiet_NaN();
        } else if (j.is_string() && j.get<std::string>() == "Infinity") {
            out = std::numeric_limits<float>::infinity();
        } else if (j.is_string() && j.get<std::string>() == "-Infinity") {
            out = -std::numeric_limits<float>::infinity();
        } else {
            Fail("expected a number, found " + j.dump());
        }
    }
    void Read(const Json& j, Uuid& out) {
        std::optional<Uuid> u = j.is_string() ? Uuid::Parse(j.get<std::string>()) : std::nullopt;
        if (!u) Fail("expected a UUID text such as \"00112233-4455-6677-8899-aabbccddeeff\", found " + j.dump());
        out = *u;
    }

    template <game::SaveRecordType T>
    void Read(const Json& j, T& out) {
        if (!j.is_object()) Fail("expected an object with the members of " + std::string(game::RecordLayout<T>::kRecordName));
        std::size_t found = 0;
        game::ForEachField(out, [&](std::string_view name, auto& member) {
            auto it = j.find(std::string(name));
            if (it == j.end()) Fail("member \"" + std::string(name) + "\" is missing");
            ++found;
            Step step(*this, std::string(name));
            Read(*it, member);
        });
        if (found != j.size())
            for (const auto& [key, value] : j.items()) {
                bool known = false;
                game::ForEachField(out, [&](std::string_view name, const auto&) { known = known || name == key; });
                if (!known) Fail("unknown member \"" + key + "\"");
            }
    }

    template <class T>
    void Read(const Json& j, std::optional<T>& out) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        T value{};
        Read(j, value);
        out = std::move(value);
    }

    template <class T>
    void Read(const Json& j, std::vector<T>& out) {
        if (!j.is_array()) Fail("expected an array, found " + j.dump());
        out.clear();
        for (std::size_t i = 0; i < j.size(); ++i) {
            Step step(*this, "[" + std::to_string(i) + "]");
            T value{};
            Read(j[i], value);
            out.push_back(std::move(value));
        }
    }

    template <class K, class V>
    void Read(const Json& j, SaveMap<K, V>& out) {
        if (!j.is_array()) Fail("expected an array of [key, value] pairs, found " + j.dump());
        out.Clear();
        std::unordered_set<K> keys;
        for (std::size_t i = 0; i < j.size(); ++i) {
            Step step(*this, "[" + std::to_string(i) + "]");
            const Json& pair = j[i];
            if (!pair.is_array() || pair.size() != 2) Fail("expected a [key, value] pair, found " + pair.dump());
            K key{};
            V value{};
            {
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

template <class T>
bool ReadAs(const Json& value, std::string_view type, game::AnySaveRecord& record) {
    if (type != game::RecordLayout<T>::kRecordName) return false;
    T out{};
    Reader().Read(value, out);
    record = std::move(out);
    return true;
}

template <std::size_t... I>
bool ReadAny(const Json& value, std::string_view type, game::AnySaveRecord& record, std::index_sequence<I...>) {
    return (ReadAs<std::variant_alternative_t<I, game::AnySaveRecord>>(value, type, record) || ...);
}

}  // namespace

std::string SaveJson::Write(const game::AnySaveRecord& record) {
    Writer w;
    std::visit(
        [&](const auto& r) {
            w.text += "{\n  \"type\": \"";
            w.text += game::RecordLayout<std::remove_cvref_t<decltype(r)>>::kRecordName;
            w.text += "\",\n  \"value\": ";
            w.Emit(r, 1);
            w.text += "\n}\n";
        },
        record);
    return w.text;
}

bool SaveJson::Read(const std::string& text, game::AnySaveRecord& record, std::string& error) {
    Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        // Say where: parse again with exceptions for the position.
        try {
            Json again = Json::parse(text);
        } catch (const nlohmann::json::parse_error& e) {
            error = e.what();
        }
        return false;
    }
    if (!root.is_object() || !root.contains("type") || !root.contains("value") || root.size() != 2 ||
        !root["type"].is_string()) {
        error = "expected {\"type\": RECORD_TYPE_NAME, \"value\": VALUE}";
        return false;
    }
    std::string type = root["type"].get<std::string>();
    try {
        if (ReadAny(root["value"], type, record, std::make_index_sequence<std::variant_size_v<game::AnySaveRecord>>{}))
            return true;
    } catch (const Failure& f) {
        error = f.message;
        return false;
    }
    error = "\"" + type + "\" is not a save record type";
    return false;
}

}  // namespace savetool
