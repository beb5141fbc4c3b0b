#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace game {

// Key-to-text table read from the "Localization" resource: one line per key, fields separated by
// ';' as key;English;Russian. There is no quoting, so texts hold neither ';' nor a line break.
class LocalizationTable {
public:
    static constexpr int EnglishColumn = 1;
    static constexpr int RussianColumn = 2;

    // Adds (field 0, field `column`) of every line. A line with too few fields adds nothing and a key
    // that is already present keeps its text, so reading the same text again changes nothing.
    // A '\r' before the line break is dropped. Returns how many keys were added.
    size_t Read(std::string_view text, int column);

    // The text of the key, or null when the table lacks it.
    const std::string* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    void Clear() { _entries.clear(); }

    template <class F>
    void ForEach(F&& f) const {
        for (const auto& [key, text] : _entries) f(key, text);
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> _entries;
};

} // namespace game
