#pragma once
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// A TrueType font whose glyphs are baked as distance fields into one atlas on first use, so text
// stays sharp at any size. Metrics are in pixels at baseSize(); scale them by size / baseSize().
// Fonts are found on the system by family name ("DejaVuSans" -> DejaVuSans.ttf).
class Font {
public:
    struct Glyph {
        float advance = 0;
        Rect quad;            // relative to the pen on the baseline, y up
        Rect uv;              // in the atlas
        bool visible = false; // spaces and missing bitmaps draw nothing
        int index = 0;        // in the font's glyph table ('?' for code points it lacks)
    };

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads a .ttf/.otf file; false with a message when it cannot be used.
    bool Load(const std::string& path, std::string& error);

    // The family's font, loaded once; unknown families fall back to DejaVu Sans (logged once).
    // Null when no font file can be found at all (logged once).
    static Font* Find(std::string_view family);
    static Font* Default() { return Find("DejaVuSans"); }
    // Where Find looks: the system's font folders; the file is "<family>.ttf".
    static std::string Locate(std::string_view family);

    float baseSize() const { return kBaseSize; }
    float ascent() const { return ascent_; }   // above the baseline, positive
    float descent() const { return descent_; } // below the baseline, negative
    float lineGap() const { return lineGap_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    // The glyph of a code point; code points the font lacks show its '?' glyph.
    const Glyph& GetGlyph(char32_t codePoint);
    // The pair's adjustment in pixels at baseSize(); pairs are remembered, so a font's tables are
    // searched about once a pair.
    float Kerning(const Glyph& left, const Glyph& right);
    float Kerning(char32_t left, char32_t right) { return Kerning(GetGlyph(left), GetGlyph(right)); }

    const Texture& atlas() const { return atlas_; }

    // The code point of UTF-8 text at i, moving i past it; malformed bytes read as U+FFFD one byte
    // at a time.
    static char32_t NextCodePoint(std::string_view text, size_t& i);

    static constexpr float kBaseSize = 32;

private:
    const Glyph& Bake(char32_t codePoint);
    int GlyphIndex(char32_t codePoint);

    struct Info;
    std::unique_ptr<Info> info_;
    std::vector<uint8_t> file_;
    float scale_ = 1;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    Texture atlas_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0; // shelf packing, image rows from the top
    bool full_ = false;
    std::unordered_map<char32_t, Glyph> glyphs_;
    bool hasKerning_ = false; // a kerning or positioning table to search
    // Pairs looked up lately, one slot per hash: a fixed table, so new pairs never allocate in a frame.
    struct KernSlot {
        uint64_t pair = ~uint64_t{0}; // left index << 32 | right index; all ones: empty
        float kerning = 0;
    };
    std::vector<KernSlot> kerning_;
};

} // namespace engine
