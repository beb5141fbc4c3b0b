/*
 * Loads TrueType files through stb_truetype and packs each glyph's distance field into a single
 * atlas, left to right in shelves. Load resets all state and bakes the common characters; GetGlyph
 * bakes others when first asked for. An empty file_ marks a font that is not loaded, and Bake and
 * Kerning test it before touching the font tables. Find keeps the loaded fonts for the life of the
 * process. The caches are changed without locking.
 */
#include "engine/render/Font.h"

#include "engine/platform/Log.h"

#include <stb/stb_truetype.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace engine {
namespace {
constexpr int kAtlasSize = 1024;
constexpr int kPadding = 4;            // pixels of distance field around each glyph
constexpr unsigned char kOnEdge = 128; // field value on the outline
// The field falls by 32 per pixel outward, so it goes from 128 on the outline to 0 exactly at the
// 4 pixel padding.
constexpr float kDistanceScale = 128.0f / kPadding;
// Kerning masks its hash with this value minus one, which reaches every slot only for a power of
// two.
constexpr size_t kKernSlots = 8192; // a power of two

// Printable ASCII, Latin-1 and basic Cyrillic are baked as the font loads.
constexpr char32_t kPreload[][2] = {{0x20, 0x7E}, {0xA0, 0xFF}, {0x400, 0x45F}};
} // namespace

struct Font::Info {
    stbtt_fontinfo font;
};

Font::Font() : info_(std::make_unique<Info>()) {}
// Defined here because destroying info_ needs the complete Info type, which the header only
// declares.
Font::~Font() = default;

bool Font::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open font " + path;
        return false;
    }
    // stb_truetype keeps a pointer into these bytes instead of copying them, so file_ must stay
    // unchanged while info_ is in use.
    file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = file_.empty() ? -1 : stbtt_GetFontOffsetForIndex(file_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info_->font, file_.data(), offset)) {
        error = "not a usable TrueType font: " + path;
        file_.clear();
        return false;
    }
    scale_ = stbtt_ScaleForPixelHeight(&info_->font, kBaseSize);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&info_->font, &a, &d, &g);
    ascent_ = static_cast<float>(a) * scale_;
    descent_ = static_cast<float>(d) * scale_;
    lineGap_ = static_cast<float>(g) * scale_;
    atlas_.Resize(kAtlasSize, kAtlasSize, Texture::Format::R8);
    glyphs_.clear();
    penX_ = penY_ = 1;
    rowHeight_ = 0;
    full_ = false;
    glyphs_.reserve(1024);
    hasKerning_ = info_->font.kern != 0 || info_->font.gpos != 0;
    kerning_.assign(kKernSlots, KernSlot{});
    for (const auto& range : kPreload)
        for (char32_t c = range[0]; c <= range[1]; ++c) Bake(c);
    return true;
}

int Font::GlyphIndex(char32_t c) {
    int index = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(c));
    // Index 0 is the font's missing-glyph entry. If the font has no '?' either, the result stays
    // 0.
    if (index == 0 && c != U'?') index = stbtt_FindGlyphIndex(&info_->font, '?');
    return index;
}

const Font::Glyph& Font::GetGlyph(char32_t c) {
    if (auto it = glyphs_.find(c); it != glyphs_.end()) return it->second;
    return Bake(c);
}

float Font::Kerning(const Glyph& left, const Glyph& right) {
    if (!hasKerning_ || file_.empty()) return 0;
    const auto l = static_cast<uint32_t>(left.index), r = static_cast<uint32_t>(right.index);
    const uint64_t pair = static_cast<uint64_t>(l) << 32 | r;
    // A colliding pair overwrites the slot, which costs a new table search but never a wrong
    // value, as the full pair is compared. Indices 1 and 2 hash to slot 1503.
    KernSlot& slot = kerning_[(l * 2654435761u ^ r * 40503u) & (kKernSlots - 1)];
    if (slot.pair != pair) {
        slot.pair = pair;
        slot.kerning = static_cast<float>(stbtt_GetGlyphKernAdvance(&info_->font, left.index, right.index)) * scale_;
    }
    return slot.kerning;
}

const Font::Glyph& Font::Bake(char32_t c) {
    // The entry is made first, so blank and failed glyphs are remembered too. References into an
    // unordered_map survive later insertions, so a returned glyph stays valid until the next Load.
    Glyph& glyph = glyphs_[c];
    if (file_.empty()) return glyph;
    const int index = GlyphIndex(c);
    glyph.index = index;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_->font, index, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * scale_;
    // Blanks keep their advance but take no atlas space.
    if (c == U' ' || c == 0xA0 || c == U'\t') return glyph;

    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&info_->font, scale_, index, kPadding, kOnEdge, kDistanceScale, &w, &h, &xoff, &yoff);
    if (!sdf) return glyph;
    // Starts a new shelf below the tallest glyph of this one, with a pixel between neighbours. At
    // penX_ 1000 a glyph 30 wide needs 1031 and wraps; from penY_ 1 with a row 40 high, the next
    // shelf starts at 42.
    if (penX_ + w + 1 > kAtlasSize) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + h + 1 > kAtlasSize) {
        if (!full_) Log::Error("font atlas full; further characters show as '?'");
        full_ = true;
        stbtt_FreeSDF(sdf, nullptr);
        // Copies the '?' glyph into this character's entry, so later lookups find it at once. The
        // test on c stops '?' from asking for itself. full_ only silences repeated messages; a
        // shorter glyph may still fit later.
        if (c != U'?') glyph = GetGlyph(U'?');
        return glyphs_[c];
    }
    // The atlas keeps GL's row order (bottom first); glyph bitmaps come top first.
    auto& px = atlas_.pixels();
    for (int row = 0; row < h; ++row) {
        const int texRow = kAtlasSize - 1 - (penY_ + row);
        std::memcpy(&px[static_cast<size_t>(texRow) * kAtlasSize + static_cast<size_t>(penX_)], sdf + row * w,
                    static_cast<size_t>(w));
    }
    stbtt_FreeSDF(sdf, nullptr);
    const float size = kAtlasSize;
    // stb_truetype measures yoff downward from the baseline, so the signs flip: yoff -20 and
    // height 25 give a quad from -5 to 20.
    glyph.quad = Rect::MinMaxRect(static_cast<float>(xoff), static_cast<float>(-(yoff + h)),
                                  static_cast<float>(xoff + w), static_cast<float>(-yoff));
    // Matches the flipped rows written above: penY_ 1 and height 25 cover rows 998 to 1022, so v
    // runs from 998/1024 to 1023/1024.
    glyph.uv = Rect::MinMaxRect(static_cast<float>(penX_) / size, static_cast<float>(kAtlasSize - penY_ - h) / size,
                                static_cast<float>(penX_ + w) / size, static_cast<float>(kAtlasSize - penY_) / size);
    glyph.visible = true;
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    atlas_.MarkChanged();
    return glyph;
}

// The caller must keep i below s.size(), as the first byte is read unchecked. Every path moves i
// by at least one, so a loop over the text ends.
char32_t Font::NextCodePoint(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    const size_t extra = (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : 0;
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask strips the length bits of the lead byte. For D0 9F, extra is 1, D0 leaves 0x10, and
    // adding the low six bits of 9F gives 0x41F.
    char32_t c = b & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) {
        const auto n = static_cast<unsigned char>(s[i + k]);
        if ((n & 0xC0) != 0x80) {
            // Steps over the lead byte alone, so the byte that broke the sequence is read again as
            // a possible start.
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (n & 0x3F);
    }
    i += extra + 1;
    return c;
}

std::string Font::Locate(std::string_view family) {
    const std::string file = std::string(family) + ".ttf";
    const char* dirs[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype", "/usr/share/fonts/TTF",
                          "/usr/share/fonts/dejavu",          "/usr/local/share/fonts",    "/usr/share/fonts"};
    std::error_code ec;
    for (const char* dir : dirs) {
        const std::filesystem::path p = std::filesystem::path(dir) / file;
        // The error_code overload makes an unreadable folder count as a miss instead of throwing.
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

Font* Font::Find(std::string_view family) {
    struct Entry {
        std::string family;
        std::unique_ptr<Font> font; // null: looked for and not found
    };
    // Fonts sit behind unique_ptr, so pointers handed out stay valid when the vector grows. Failed
    // families are stored as null, which keeps them from being searched for and logged again.
    static std::vector<Entry> fonts;
    for (Entry& e : fonts)
        if (e.family == family) return e.font ? e.font.get() : (family == "DejaVuSans" ? nullptr : Default());

    Entry entry{std::string(family), nullptr};
    const std::string path = Locate(family);
    std::string error;
    if (path.empty()) {
        Log::Error(
            "font " + entry.family + " is not installed" +
            (family == "DejaVuSans" ? std::string(" (fonts-dejavu-core); texts are not drawn") : "; using DejaVuSans"));
    } else {
        auto font = std::make_unique<Font>();
        if (font->Load(path, error)) entry.font = std::move(font);
        else Log::Error(error);
    }
    Font* found = entry.font.get();
    // Stored before Default() is called, because that re-enters Find and may add to the same
    // vector. DejaVuSans itself returns null, which ends the recursion.
    fonts.push_back(std::move(entry));
    if (found) return found;
    return family == "DejaVuSans" ? nullptr : Default();
}

} // namespace engine
