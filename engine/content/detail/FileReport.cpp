/*
 * Gathers the errors of one file and gives them line and column numbers when they are handed on.
 * Each error is stored with a JSON pointer at the same index of a second vector, and MoveTo parses
 * the text again to turn those pointers into positions. The text is held as a view, so it must
 * outlive the report.
 */
#include "engine/content/detail/FileReport.h"

#include <algorithm>
#include <charconv>

namespace engine::content::detail {

namespace {

// The value a pointer names, or null when there is none.
const JsonValue* Resolve(const JsonValue& doc, std::string_view pointer) {
    // An empty pointer skips the loop and names the document itself.
    const JsonValue* v = &doc;
    size_t i = 0;
    while (v && i < pointer.size()) {
        if (pointer[i] != '/') return nullptr;
        // The last segment has no slash after it, so npos is cut to the pointer's length. For
        // "/scenes/2" the segments are "scenes", ending at 7, and "2", ending at 9.
        const size_t end = std::min(pointer.find('/', i + 1), pointer.size());
        const std::string_view segment = pointer.substr(i + 1, end - i - 1);
        i = end;
        if (v->isArray()) {
            size_t index = 0;
            const auto r = std::from_chars(segment.data(), segment.data() + segment.size(), index);
            // The whole segment must be a number within the array: "2x", an empty segment and an
            // index equal to the size all give null.
            if (r.ec != std::errc() || r.ptr != segment.data() + segment.size() || index >= v->size()) return nullptr;
            v = &v->items()[index];
        } else {
            std::string key;
            for (size_t k = 0; k < segment.size(); ++k) {
                // Undoes the escaping in a single pass, so "a~1b" becomes "a/b" while "~01"
                // becomes "~1" and is not decoded a second time.
                if (segment[k] == '~' && k + 1 < segment.size() && (segment[k + 1] == '0' || segment[k + 1] == '1'))
                    key += segment[++k] == '0' ? '~' : '/';
                else key += segment[k];
            }
            v = v->Find(key);
        }
    }
    return v;
}

} // namespace

bool FileReport::Parse(JsonValue& out) {
    JsonError error;
    if (JsonValue::Parse(text_, out, error)) return true;
    AddAt(std::move(error.message), error.line, error.column);
    return false;
}

void FileReport::Add(std::string object, std::string field, std::string message, std::string pointer) {
    ContentError e;
    e.file = file_;
    e.object = std::move(object);
    e.field = std::move(field);
    e.message = std::move(message);
    errors_.push_back(std::move(e));
    pointers_.push_back(std::move(pointer));
}

void FileReport::AddAt(std::string message, int line, int column) {
    ContentError e;
    e.file = file_;
    e.message = std::move(message);
    e.line = line;
    e.column = column;
    errors_.push_back(std::move(e));
    // The empty pointer keeps both vectors the same length, which MoveTo relies on when it indexes
    // them together.
    pointers_.emplace_back();
}

void FileReport::MoveTo(std::vector<ContentError>& out) {
    std::vector<std::string> wanted;
    std::vector<size_t> which;
    // Picks the errors that still need a position; which remembers where each wanted pointer came
    // from.
    for (size_t i = 0; i < errors_.size(); ++i)
        if (errors_[i].line == 0 && !text_.empty() && !pointers_[i].empty()) {
            wanted.push_back(pointers_[i]);
            which.push_back(i);
        }
    // The text parsed once already; a value it does not hold keeps no position.
    JsonValue doc;
    JsonError ignored;
    if (!wanted.empty() && JsonValue::Parse(text_, doc, ignored)) {
        for (size_t k = 0; k < which.size(); ++k) {
            if (const JsonValue* v = Resolve(doc, wanted[k])) {
                const JsonPosition at = JsonValue::PositionIn(text_, v->offset());
                errors_[which[k]].line = at.line;
                errors_[which[k]].column = at.column;
            }
        }
    }
    for (ContentError& e : errors_) out.push_back(std::move(e));
    // Leaves the report empty, so count() is 0 afterwards and a second MoveTo adds nothing.
    errors_.clear();
    pointers_.clear();
}

void AppendKey(std::string& pointer, std::string_view key) {
    pointer += '/';
    for (char c : key) {
        // Escaping keeps a slash inside a key from looking like a separator: the key "a/b" is
        // appended as "/a~1b".
        if (c == '~') pointer += "~0";
        else if (c == '/') pointer += "~1";
        else pointer += c;
    }
}

void AppendIndex(std::string& pointer, size_t index) {
    pointer += '/';
    pointer += std::to_string(index);
}

} // namespace engine::content::detail
