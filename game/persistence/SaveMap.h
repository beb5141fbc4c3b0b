#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace game {

// A dictionary of a save record. It keeps its entries in stored order: a new key goes to the end,
// and a file's pairs come back in the order they were written. Records hold a handful of entries,
// so lookups are linear.
template <class K, class V>
class SaveMap {
public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;
    using iterator = typename std::vector<Entry>::iterator;

    SaveMap() = default;
    SaveMap(std::initializer_list<Entry> entries) {
        for (const auto& e : entries) Set(e.first, e.second);
    }

    V* Find(const K& key) {
        for (auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    const V* Find(const K& key) const {
        for (const auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    bool Contains(const K& key) const { return Find(key) != nullptr; }

    // Replaces the value of an existing key, or appends the pair.
    V& Set(const K& key, V value) {
        if (V* existing = Find(key)) {
            *existing = std::move(value);
            return *existing;
        }
        entries_.emplace_back(key, std::move(value));
        return entries_.back().second;
    }
    // Appends a pair whose key the caller knows to be absent (readers that check keys themselves
    // in bulk); Set is the checked way.
    void AppendNew(const K& key, V value) { entries_.emplace_back(key, std::move(value)); }
    // The value of key, appended default-constructed when missing.
    V& operator[](const K& key) {
        if (V* existing = Find(key)) return *existing;
        entries_.emplace_back(key, V{});
        return entries_.back().second;
    }
    bool Erase(const K& key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first == key) {
                entries_.erase(it);
                return true;
            }
        return false;
    }
    void Clear() { entries_.clear(); }
    void Reserve(std::size_t n) { entries_.reserve(n); }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }

    // Equal when the same pairs are stored in the same order.
    bool operator==(const SaveMap&) const = default;

private:
    std::vector<Entry> entries_;
};

} // namespace game
