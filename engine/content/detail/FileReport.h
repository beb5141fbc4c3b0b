#pragma once
#include "engine/content/ContentError.h"
#include "engine/content/JsonValue.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::content::detail {

// The errors of one file while it is read; positions are looked up once, when they are handed on.
class FileReport {
public:
    FileReport(std::string file, std::string_view text) : file_(std::move(file)), text_(text) {}

    const std::string& file() const { return file_; }
    // Reads the text as a document; a syntax error is added with its place and gives false.
    bool Parse(JsonValue& out);
    // pointer: JSON pointer of the offending value ("" for the whole file).
    void Add(std::string object, std::string field, std::string message, std::string pointer);
    // A problem whose position is already known (syntax errors).
    void AddAt(std::string message, int line, int column);
    bool empty() const { return errors_.empty(); }
    size_t count() const { return errors_.size(); }
    // Fills in JSON positions and appends the errors to out.
    void MoveTo(std::vector<ContentError>& out);

private:
    std::string file_;
    std::string_view text_;
    std::vector<ContentError> errors_;
    std::vector<std::string> pointers_;
};

// JSON pointers ("/objects/2/name"), built one escaped segment at a time.
void AppendKey(std::string& pointer, std::string_view key);
void AppendIndex(std::string& pointer, size_t index);

} // namespace engine::content::detail
