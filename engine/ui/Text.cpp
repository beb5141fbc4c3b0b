/*
 * Turns a label's source text into the string to display and its colour runs, and caches both.
 * Each accessor calls Refresh first, which compares the public fields with copies kept from the
 * last parse, so code can assign the fields directly without announcing it. ParseRichText copies
 * the stretches between accepted tags; a refused tag simply stays part of such a stretch.
 */
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Rich-text colour stacks deeper than this show their extra tags as written.
constexpr int kMaxDepth = 32;

uint64_t lastRevision = 0; // counts every parse of every text

enum class TagKind { None, Open, Close };

struct Tag {
    TagKind kind = TagKind::None;
    size_t end = 0; // one past '>'
    Color color;
};

bool StartsWithIgnoreCase(std::string_view s, size_t at, std::string_view prefix) {
    // at must not exceed s.size(), because the subtraction is unsigned. Only s is lowered, so
    // prefix has to be lower case already.
    if (s.size() - at < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[at + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The tag starting at s[at] == '<', if it is a well-formed colour tag with a known colour.
Tag ReadTag(std::string_view s, size_t at) {
    Tag tag;
    if (StartsWithIgnoreCase(s, at, "</color>")) {
        tag.kind = TagKind::Close;
        tag.end = at + 8;
        return tag;
    }
    if (!StartsWithIgnoreCase(s, at, "<color=")) return tag;
    const size_t valueStart = at + 7;
    const size_t close = s.find('>', valueStart);
    if (close == std::string_view::npos) return tag;
    std::string_view value = s.substr(valueStart, close - valueStart);
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    const std::optional<Color> color = Color::Parse(value);
    if (!color) return tag;
    tag.kind = TagKind::Open;
    tag.end = close + 1;
    tag.color = *color;
    return tag;
}

// An opening tag counts only if a closing tag balances it later on.
bool HasClose(std::string_view s, size_t from) {
    // Starts at 1 for the tag just read. In "<color=red>a<color=blue>b</color>" the count from the
    // outer tag goes 1, 2, 1 and never reaches 0, so only the inner tag takes effect.
    int depth = 1;
    for (size_t i = s.find('<', from); i != std::string_view::npos; i = s.find('<', i + 1)) {
        const Tag t = ReadTag(s, i);
        if (t.kind == TagKind::Open) ++depth;
        else if (t.kind == TagKind::Close && --depth == 0) return true;
    }
    return false;
}

bool SameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

void Append(std::vector<TextRun>& runs, uint32_t begin, uint32_t length, const Color& color) {
    if (length == 0) return;
    if (!runs.empty() && SameColor(runs.back().color, color) && runs.back().begin + runs.back().length == begin) {
        runs.back().length += length;
        return;
    }
    runs.push_back({begin, length, color});
}

} // namespace

void Text::ParseRichText(std::string_view source, Color baseColor, std::string& display, std::vector<TextRun>& runs) {
    display.clear();
    runs.clear();
    Color stack[kMaxDepth];
    int depth = 0;
    auto current = [&] {
        if (depth == 0) return baseColor;
        Color c = stack[depth - 1];
        // The stack holds the tags' own colours, so the base alpha is applied once however deep
        // the nesting.
        c.a *= baseColor.a;
        return c;
    };
    size_t literalStart = 0;
    auto flush = [&](size_t upTo) {
        if (upTo <= literalStart) return;
        const auto begin = static_cast<uint32_t>(display.size());
        display.append(source.substr(literalStart, upTo - literalStart));
        Append(runs, begin, static_cast<uint32_t>(upTo - literalStart), current());
    };
    for (size_t i = source.find('<'); i != std::string_view::npos; i = source.find('<', i + 1)) {
        const Tag tag = ReadTag(source, i);
        if (tag.kind == TagKind::Open && depth < kMaxDepth && HasClose(source, tag.end)) {
            // Has to come before the stack changes, because flush colours the pending text with
            // the current top.
            flush(i);
            stack[depth++] = tag.color;
        } else if (tag.kind == TagKind::Close && depth > 0) {
            flush(i);
            --depth;
        } else {
            // literalStart stays put, so the refused tag goes out with the next flush.
            continue;
        }
        literalStart = tag.end;
        // The loop searches from i + 1, which is then tag.end. In "a<color=red>b</color>" the
        // first tag is at 1 and ends at 12, so the search resumes at "b".
        i = tag.end - 1;
    }
    flush(source.size());
}

void Text::Refresh() const {
    // parsed_ forces the first parse even when the fields equal the cache's initial values. The
    // string comparison comes last as the costliest.
    if (parsed_ && parsedRich_ == richText && SameColor(parsedColor_, color) && parsedSource_ == text) return;
    parsed_ = true;
    revision_ = ++lastRevision;
    parsedRich_ = richText;
    parsedColor_ = color;
    parsedSource_ = text;
    if (richText) {
        ParseRichText(text, color, display_, runs_);
    } else {
        display_ = text;
        runs_.clear();
        if (!text.empty()) runs_.push_back({0, static_cast<uint32_t>(text.size()), color});
    }
}

const std::string& Text::displayText() const {
    Refresh();
    return display_;
}

const std::vector<TextRun>& Text::runs() const {
    Refresh();
    return runs_;
}

uint64_t Text::revision() const {
    Refresh();
    return revision_;
}

} // namespace engine
