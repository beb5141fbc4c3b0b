#include "engine/content/detail/FileReport.h"

#include "engine/content/detail/Json.h"

namespace engine::content::detail {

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
    pointers_.emplace_back();
}

void FileReport::MoveTo(std::vector<ContentError>& out) {
    std::vector<std::string> wanted;
    std::vector<size_t> which;
    for (size_t i = 0; i < errors_.size(); ++i)
        if (errors_[i].line == 0 && !text_.empty() && !pointers_[i].empty()) {
            wanted.push_back(pointers_[i]);
            which.push_back(i);
        }
    if (!wanted.empty()) {
        std::vector<TextPosition> at = Locate(text_, wanted);
        for (size_t k = 0; k < which.size(); ++k) {
            errors_[which[k]].line = at[k].line;
            errors_[which[k]].column = at[k].column;
        }
    }
    for (ContentError& e : errors_) out.push_back(std::move(e));
    errors_.clear();
    pointers_.clear();
}

} // namespace engine::content::detail
