/*
 * Parses the localisation text into a map from key to one chosen column. Read walks the lines as
 * views and copies only what it stores; Find looks up by view without building a string.
 */
#include "game/ui/LocalizationTable.h"

namespace game {

size_t LocalizationTable::Read(std::string_view text, int column) {
    size_t added = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Files saved on Windows end their lines with "\r\n"; the '\r' is not part of the text.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        std::string_view key;
        std::string_view chosen;
        bool found = false;
        int field = 0;
        size_t start = 0;
        // For "door;Open" and column 1, the first pass takes "door" as key and moves start to 5;
        // the second takes "Open" and stops.
        for (;;) {
            const size_t sep = line.find(';', start);
            const std::string_view value = line.substr(start, sep == std::string_view::npos ? sep : sep - start);
            if (field == 0) key = value;
            if (field == column) {
                chosen = value;
                found = true;
                break;
            }
            if (sep == std::string_view::npos) break;
            start = sep + 1;
            ++field;
        }
        // An empty line has only field 0, so it is skipped here for either language column. Of two
        // lines with the same key, the first wins.
        if (!found || _entries.find(key) != _entries.end()) continue;
        _entries.emplace(std::string(key), std::string(chosen));
        ++added;
    }
    return added;
}

const std::string* LocalizationTable::Find(std::string_view key) const {
    const auto it = _entries.find(key);
    return it == _entries.end() ? nullptr : &it->second;
}

} // namespace game
