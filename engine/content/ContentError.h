#pragma once
#include <string>
#include <vector>

namespace engine::content {

// One problem found in a content file, printed as "FILE: OBJECT.FIELD: message (line L, column C)".
struct ContentError {
    std::string file;   // relative to the content folder: "scenes/menu.json"
    std::string object; // object id in scene and template files, the asset type in data assets
    std::string field;  // "Door._openTime", "Door._steps[2].name"; empty for object-level problems
    std::string message;
    int line = 0; // 0 when the position is unknown
    int column = 0;

    std::string ToString() const;
};

// Every error as one line each, joined by newlines.
std::string JoinErrors(const std::vector<ContentError>& errors);

} // namespace engine::content
