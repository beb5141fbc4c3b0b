#pragma once
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Whether lines longer than the rectangle wrap or run over it.
enum class HorizontalWrapMode : uint8_t { Wrap, Overflow };

// A span of displayText() drawn in one colour.
struct TextRun {
    uint32_t begin = 0;  // byte offset into displayText()
    uint32_t length = 0; // bytes
    Color color;
};

// A text label. With richText, <color=NAME>...</color> and <color=#RRGGBB>...</color> (also #RGB,
// #RRGGBBAA, quoted values) colour their span; tags nest. A tag that is malformed, names an unknown
// colour or is never closed is shown as written. A tagged span takes the tag's colour with its alpha
// multiplied by the alpha of color, so fading color fades every span.
class Text final : public Graphic {
public:
    std::string text;
    std::string font = "DejaVuSans"; // font family name; the renderer finds its file
    int32_t fontSize = 14;           // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    float lineSpacing = 1;

    // text without its rich-text tags (UTF-8).
    const std::string& displayText() const;
    // Colour spans covering displayText() in order, adjacent spans of one colour merged; empty for an
    // empty text. Re-parsed only when text, color or richText changed.
    const std::vector<TextRun>& runs() const;
    // Changes whenever displayText() or runs() change and is never shared by two texts, so a
    // renderer can keep a text's layout until then.
    uint64_t revision() const;

    // The parser behind runs(): fills display and runs (cleared first, capacities kept).
    static void ParseRichText(std::string_view source, Color baseColor, std::string& display,
                              std::vector<TextRun>& runs);

    STRIKE_REFLECT(Text, Graphic) {
        r.Field("text", &Text::text);
        r.Field("font", &Text::font);
        r.Field("fontSize", &Text::fontSize);
        r.Field("alignment", &Text::alignment);
        r.Field("richText", &Text::richText);
        r.Field("horizontalOverflow", &Text::horizontalOverflow);
        r.Field("lineSpacing", &Text::lineSpacing);
    }

private:
    void Refresh() const;

    mutable bool parsed_ = false;
    mutable std::string parsedSource_;
    mutable Color parsedColor_;
    mutable bool parsedRich_ = true;
    mutable std::string display_;
    mutable std::vector<TextRun> runs_;
    mutable uint64_t revision_ = 0;
};

} // namespace engine

STRIKE_ENUM(engine::TextAnchor, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
            {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8});
STRIKE_ENUM(engine::HorizontalWrapMode, {"Wrap", 0}, {"Overflow", 1});
