/*
 * Turns content problems into text, leaving out the parts that are empty or unknown.
 */
#include "engine/content/ContentError.h"

namespace engine::content {

std::string ContentError::ToString() const {
    // With file "a.json", object "Door" and field "_x" the line starts "a.json: Door._x: ";
    // without a file it starts with "content".
    std::string s = file.empty() ? std::string("content") : file;
    s += ": ";
    if (!object.empty()) {
        s += object;
        if (!field.empty()) s += "." + field;
        s += ": ";
    } else if (!field.empty()) {
        s += field + ": ";
    }
    s += message;
    if (line > 0) s += " (line " + std::to_string(line) + ", column " + std::to_string(column) + ")";
    return s;
}

std::string JoinErrors(const std::vector<ContentError>& errors) {
    std::string s;
    for (const ContentError& e : errors) {
        if (!s.empty()) s += '\n';
        s += e.ToString();
    }
    return s;
}

} // namespace engine::content
