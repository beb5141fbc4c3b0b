#pragma once
// JSON reading for content files. Only the content module's own sources include this.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine::content::detail {

// Keeps keys in file order, so dumps read like the files they came from.
using Json = nlohmann::ordered_json;

struct TextPosition {
    int line = 0;   // 1-based; 0 when unknown
    int column = 0; // 1-based, in bytes
};

TextPosition PositionOf(std::string_view text, size_t offset);

// The parser's own words without its prefix and position, with unprintable bytes as '?':
// "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..." -> "syntax error ...".
std::string ParserMessage(const std::string& what);

// Feeds the text, comments allowed, to a SAX handler; `cursor` follows the read position. False
// when the handler stopped or the parser gave up (then `thrown` holds its message, if it threw).
bool SaxParse(std::string_view text, nlohmann::json_sax<Json>& handler, const char*& cursor, std::string& thrown);

// Parses with comments allowed. A repeated key in one object is an error too (the file would
// silently lose one of the values otherwise).
bool ParseJson(std::string_view text, Json& out, std::string& error, TextPosition& where);

// Where the values at these JSON pointers ("/objects/2/name") start; {0, 0} for any not found.
std::vector<TextPosition> Locate(std::string_view text, const std::vector<std::string>& pointers);

// Pointer building: appends one escaped segment.
void AppendKey(std::string& pointer, std::string_view key);
void AppendIndex(std::string& pointer, size_t index);

// Text of a document; strings that are not valid UTF-8 get replacement characters instead of failing.
std::string DumpText(const Json& j, int indent);

// The shortest decimal text of a float ("0.1", "2").
std::string FloatText(float value);

// A float as the shortest decimal that reads back to the same float (0.1f dumps as 0.1).
Json FloatJson(float value);

} // namespace engine::content::detail
