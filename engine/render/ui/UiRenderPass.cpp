/*
 * Turns the UI canvases into quads and fans in a draw list, once per call of BuildOverlay. It
 * takes the canvases from back to front, asks each for its draw items, sets the clip for an item
 * and passes it to AddImage or DrawText by its type. Textures are cached per sprite and glyph
 * quads per Text; both caches are keyed by address, checked against a revision number and purged
 * by age. LayOut does the text work for DrawText and AddText alike and uses member vectors as
 * scratch, so two layouts must not overlap.
 */
#include "engine/render/ui/UiRenderPass.h"

#include "engine/math/Mathf.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr uint64_t kSpriteKeepFrames = 600; // a sprite texture or text layout unused this long is freed

Color32 Faded(Color c, float alpha) {
    c.a *= alpha;
    return ToColor32(c);
}

} // namespace

UiRenderPass::UiRenderPass(Renderer& renderer) : renderer_(renderer) {
    canvases_.reserve(32);
    items_.reserve(1024);
    chars_.reserve(1024);
    charColors_.reserve(1024);
    glyphs_.reserve(1024);
    lines_.reserve(64);
    scratch_.reserve(1024);
    renderer_.AddOverlay(this);
}

UiRenderPass::~UiRenderPass() { renderer_.RemoveOverlay(this); }

void UiRenderPass::BuildOverlay(UiDrawList& list, int, int) {
    ++frame_;
    Canvas::GetCanvasesInDrawOrder(canvases_);
    for (Canvas* canvas : canvases_) {
        items_.clear();
        canvas->CollectDrawItems(items_);
        for (const UiDrawItem& item : items_) {
            // An item without a mask clears the clip explicitly, so one set for an earlier item
            // does not carry over.
            if (item.clipped) list.SetClip(item.clipRect);
            else list.ClearClip();
            if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
                AddImage(list, *image, item);
            } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
                // A text whose font is not found is skipped for this frame and looked up again in
                // the next.
                if (Font* font = Font::Find(text->font)) DrawText(list, *font, *text, item);
            }
        }
    }
    list.ClearClip();
    // An entry last used in frame 1 survives the sweep at 600, because 601 is not below 600, and
    // goes at 1200. The keys are not dereferenced here, so they may belong to objects that no
    // longer exist.
    if (frame_ % kSpriteKeepFrames == 0) {
        for (auto it = sprites_.begin(); it != sprites_.end();)
            it = it->second.lastUsed + kSpriteKeepFrames < frame_ ? sprites_.erase(it) : std::next(it);
        for (auto it = texts_.begin(); it != texts_.end();)
            it = it->second.lastUsed + kSpriteKeepFrames < frame_ ? texts_.erase(it) : std::next(it);
    }
}

void UiRenderPass::DrawText(UiDrawList& list, Font& font, const Text& text, const UiDrawItem& item) {
    // Only the vertical scale sizes the glyphs: a fontSize of 20 at a scale of 1.5 gives 30
    // pixels. A sideways stretch widens the rectangle, not the letters.
    const float pixelSize = static_cast<float>(text.fontSize) * item.scale.y;
    // A text destroyed and another made at its address differ in revision, never shared.
    TextLayout& layout = texts_[&text];
    layout.lastUsed = frame_;
    const uint64_t revision = text.revision();
    // A new entry has a null font, which cannot equal &font, so its first use lays the text out.
    // Anything else that LayOut comes to depend on must be compared here and stored below, or
    // stale quads stay on screen.
    if (layout.revision != revision || layout.font != &font || !(layout.rect == item.screenRect) ||
        layout.pixelSize != pixelSize || layout.alpha != item.groupAlpha || layout.lineSpacing != text.lineSpacing ||
        layout.alignment != text.alignment || layout.wrap != text.horizontalOverflow) {
        // The runs carry their own colours, so the group's opacity is passed instead of
        // item.color.
        LayOut(font, text, item.screenRect, pixelSize, item.groupAlpha, layout.vertices);
        layout.revision = revision;
        layout.font = &font;
        layout.rect = item.screenRect;
        layout.pixelSize = pixelSize;
        layout.alpha = item.groupAlpha;
        layout.lineSpacing = text.lineSpacing;
        layout.alignment = text.alignment;
        layout.wrap = text.horizontalOverflow;
    }
    list.AddQuads(layout.vertices.data(), layout.vertices.size() / 4, &font.atlas(), UiShading::Text);
}

const Texture* UiRenderPass::TextureOf(const Sprite* sprite) {
    // With a null result AddImage draws the plain colour. Returning before the lookup also keeps
    // empty sprites out of the cache.
    if (!sprite || sprite->pixelWidth() < 1 || sprite->pixelHeight() < 1) return nullptr;
    SpriteTexture& entry = sprites_[sprite];
    entry.lastUsed = frame_;
    if (entry.texture && entry.revision == sprite->revision()) return entry.texture.get();
    const int w = sprite->pixelWidth(), h = sprite->pixelHeight();
    // A changed sprite refills the Texture it already has, so its pointer stays the same from one
    // revision to the next.
    if (!entry.texture) entry.texture = std::make_unique<Texture>();
    entry.texture->Resize(w, h, Texture::Format::RGBA8);
    // Sprites come top row first; textures keep GL's bottom-first order.
    const size_t stride = static_cast<size_t>(w) * 4;
    const auto& src = sprite->pixels();
    auto& dst = entry.texture->pixels();
    // Row y goes to row h - 1 - y: with h = 4, row 0 lands in row 3. The sprite must hold at least
    // h rows of w * 4 bytes.
    for (int y = 0; y < h; ++y)
        std::memcpy(&dst[static_cast<size_t>(h - 1 - y) * stride], &src[static_cast<size_t>(y) * stride], stride);
    entry.texture->MarkChanged();
    entry.revision = sprite->revision();
    return entry.texture.get();
}

void UiRenderPass::AddImage(UiDrawList& list, const Image& image, const UiDrawItem& item) {
    const Rect r = item.screenRect;
    const Color32 color = ToColor32(item.color);
    const Texture* texture = TextureOf(image.sprite);
    const Rect fullUv{0, 0, 1, 1};

    if (image.type == Image::Type::Filled) {
        if (image.isRadialFill()) {
            const Image::RadialFill fill = image.radialFill();
            if (std::fabs(fill.sweepDegrees) >= 360) {
                list.AddQuad(r, fullUv, color, texture);
                return;
            }
            if (fill.sweepDegrees == 0) return;
            // The pie is cut in the rectangle's own square space, so 45 degrees reaches a corner.
            const Vector2 c = r.center();
            // Dividing by the larger component pushes the direction out to the edge of a square.
            // At 30 degrees, (0.866, 0.5) becomes (1, 0.577), a point on the right edge with uv
            // (1, 0.789). The divisor is not zero, as sine and cosine do not vanish together.
            auto at = [&](float degrees, Vector2& p, Vector2& uv) {
                const float a = degrees * Mathf::Deg2Rad;
                const float x = std::cos(a), y = std::sin(a);
                const float m = std::max(std::fabs(x), std::fabs(y));
                p = {c.x + x / m * r.width * 0.5f, c.y + y / m * r.height * 0.5f};
                uv = {0.5f + x / m * 0.5f, 0.5f + y / m * 0.5f};
            };
            // A sweep below 360 degrees passes at most four corners, so with the centre, the start
            // and the end it needs seven places.
            Vector2 points[8], uvs[8];
            int n = 0;
            points[n] = c;
            uvs[n++] = {0.5f, 0.5f};
            const float start = fill.startDegrees, end = start + fill.sweepDegrees;
            const float dir = fill.sweepDegrees > 0 ? 1.0f : -1.0f;
            at(start, points[n], uvs[n]);
            ++n;
            // Corners (45 + 90k degrees) strictly between start and end, in sweep order.
            float corner = dir > 0 ? std::floor((start - 45) / 90) * 90 + 135 : std::ceil((start - 45) / 90) * 90 - 45;
            // A start of 90 gives 135 going up and 45 going down. A sweep of -180 from there adds
            // the corners 45 and -45 and ends at -90.
            if (corner == start) corner += 90 * dir;
            // The limit on n keeps a place free for the end point.
            while ((dir > 0 ? corner < end : corner > end) && n < 7) {
                at(corner, points[n], uvs[n]);
                ++n;
                corner += 90 * dir;
            }
            at(end, points[n], uvs[n]);
            ++n;
            list.AddFan(points, uvs, n, color, texture);
            return;
        }
        // The same fraction cuts the rectangle and the texture, so the image is revealed rather
        // than squeezed. With x 100, width 200 and a fraction of 0 to 0.25, the quad runs from 100
        // to 150 and shows the first quarter of the sprite.
        const Rect f = image.FillFraction();
        list.AddQuad({r.x + f.x * r.width, r.y + f.y * r.height, f.width * r.width, f.height * r.height}, f, color,
                     texture);
        return;
    }

    const Sprite* sprite = image.sprite;
    const bool sliced =
        image.type == Image::Type::Sliced && texture && sprite &&
        (sprite->border[0] > 0 || sprite->border[1] > 0 || sprite->border[2] > 0 || sprite->border[3] > 0);
    // A sliced image without a usable sprite, or whose sprite has no border, is drawn as one
    // stretched quad.
    if (!sliced) {
        list.AddQuad(r, fullUv, color, texture);
        return;
    }
    // Nine pieces: the border keeps its size on screen, the middle stretches.
    const float sw = static_cast<float>(sprite->pixelWidth()), sh = static_cast<float>(sprite->pixelHeight());
    // The border array holds left, bottom, right and top, in sprite pixels.
    float left = sprite->border[0] * item.scale.x, bottom = sprite->border[1] * item.scale.y;
    float right = sprite->border[2] * item.scale.x, top = sprite->border[3] * item.scale.y;
    // Borders too wide for the rectangle shrink in proportion until they meet, instead of
    // crossing. With 30 and 10 in a width of 20, k is 0.5 and they become 15 and 5, leaving no
    // middle.
    if (left + right > r.width && left + right > 0) {
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    // Texture coordinates use the unscaled border, so a squeezed border still shows all of its
    // pixels. A border of 16 on a sprite 64 wide ends at 0.25.
    const float us[4] = {0, sprite->border[0] / sw, 1 - sprite->border[2] / sw, 1};
    const float vs[4] = {0, sprite->border[1] / sh, 1 - sprite->border[3] / sh, 1};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            list.AddQuad(Rect::MinMaxRect(xs[x], ys[y], xs[x + 1], ys[y + 1]),
                         Rect::MinMaxRect(us[x], vs[y], us[x + 1], vs[y + 1]), color, texture);
}

int UiRenderPass::AddText(UiDrawList& list, Font& font, const Text& text, const Rect& rect, float pixelSize,
                          float alpha) {
    // Lays the text out afresh on each call and leaves the cache alone, so the Text need not
    // outlive the call.
    const int lines = LayOut(font, text, rect, pixelSize, alpha, scratch_);
    list.AddQuads(scratch_.data(), scratch_.size() / 4, &font.atlas(), UiShading::Text);
    return lines;
}

// Works in three steps: decode the runs, break the characters into lines, place the glyphs.
// chars_, charColors_ and glyphs_ run in parallel, and a Line holds indices into them, not byte
// offsets.
int UiRenderPass::LayOut(Font& font, const Text& text, const Rect& rect, float pixelSize, float alpha,
                         std::vector<UiVertex>& out) {
    out.clear();
    const std::string& display = text.displayText();
    const std::vector<TextRun>& runs = text.runs();
    chars_.clear();
    charColors_.clear();
    for (const TextRun& run : runs) {
        const Color32 color = Faded(run.color, alpha);
        // Runs are byte ranges of display. The sum is made in size_t and clamped, so a run
        // reaching past the end of the string is cut there.
        const size_t end = std::min<size_t>(display.size(), static_cast<size_t>(run.begin) + run.length);
        for (size_t i = run.begin; i < end;) {
            chars_.push_back(Font::NextCodePoint(display, i));
            charColors_.push_back(color);
        }
    }
    // out is already empty at this point, so a text that cannot be laid out draws nothing and
    // counts zero lines.
    if (chars_.empty() || pixelSize <= 0 || !std::isfinite(pixelSize)) return 0;

    const float s = pixelSize / font.baseSize();
    // Glyphs are found once per character; the font's map keeps their addresses.
    glyphs_.clear();
    for (char32_t c : chars_) glyphs_.push_back(&font.GetGlyph(c));
    auto advance = [&](size_t i, size_t lineStart) {
        float a = glyphs_[i]->advance * s;
        // Kerning applies only inside a line; the first character ignores the one that ended the
        // line before.
        if (i > lineStart) a += font.Kerning(*glyphs_[i - 1], *glyphs_[i]) * s;
        return a;
    };
    auto measure = [&](size_t first, size_t end) {
        float w = 0;
        for (size_t i = first; i < end; ++i) w += advance(i, first);
        return w;
    };

    // Break into lines: at newlines, and (when wrapping) at the last space that keeps a line inside.
    lines_.clear();
    const bool wrap = text.horizontalOverflow == HorizontalWrapMode::Wrap;
    // SIZE_MAX means that the current line has no space to break at yet.
    size_t start = 0, lastSpace = SIZE_MAX;
    float width = 0;
    for (size_t i = 0; i < chars_.size(); ++i) {
        const char32_t c = chars_[i];
        // The newline belongs to neither line, and a text ending in one gets an empty last line.
        if (c == U'\n') {
            lines_.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(i), width});
            start = i + 1;
            width = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        const float a = advance(i, start);
        // Requiring i > start leaves at least one character on a line, however narrow the
        // rectangle. A space never causes a break, so it may hang over the edge. With characters
        // 10 wide and a limit of 35, "aa bb" breaks at the first b, which would reach 40.
        if (wrap && i > start && width + a > rect.width && c != U' ') {
            if (lastSpace != SIZE_MAX && lastSpace > start) {
                // The space is dropped from both lines. width already includes it and the letters
                // after it, so the finished line is measured again.
                lines_.push_back(
                    {static_cast<uint32_t>(start), static_cast<uint32_t>(lastSpace), measure(start, lastSpace)});
                start = lastSpace + 1;
            } else {
                lines_.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(i), width});
                start = i;
            }
            lastSpace = SIZE_MAX;
            // Counts the characters carried over from the broken word; this is zero when the break
            // fell right before i.
            width = measure(start, i);
        }
        if (c == U' ') lastSpace = i;
        // Computed again rather than reusing a, because a break may have made this character the
        // first of its line, without kerning.
        width += advance(i, start);
    }
    // The last line is added even when empty, so lines_.size() - 1 below cannot wrap around.
    lines_.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(chars_.size()), width});

    // Negative spacing becomes 0, and infinite or NaN spacing becomes 1.
    const float spacing = std::max(0.0f, std::isfinite(text.lineSpacing) ? text.lineSpacing : 1.0f);
    const float lineHeight = font.lineHeight() * s * spacing;
    // The first line counts from ascent to descent and each further one adds a line height: three
    // lines of 20 with 18 from ascent to descent make 58.
    const float blockHeight = static_cast<float>(lines_.size() - 1) * lineHeight + (font.ascent() - font.descent()) * s;
    // Relies on TextAnchor listing three columns for each row from the top down. Value 5 gives
    // column 2 and row 1: right-aligned, centred vertically.
    const int anchor = static_cast<int>(text.alignment);
    const int column = anchor % 3, row = anchor / 3;
    const float top = row == 0   ? rect.yMax()
                      : row == 1 ? rect.center().y + blockHeight * 0.5f
                                 : rect.yMin() + blockHeight;

    for (size_t l = 0; l < lines_.size(); ++l) {
        const Line& line = lines_[l];
        // Trailing spaces do not push a centred or right-aligned line off its place.
        uint32_t visibleEnd = line.end;
        while (visibleEnd > line.first && chars_[visibleEnd - 1] == U' ') --visibleEnd;
        const float w = visibleEnd == line.end ? line.width : measure(line.first, visibleEnd);
        float x = column == 0 ? rect.xMin() : column == 1 ? rect.center().x - w * 0.5f : rect.xMax() - w;
        // The line's start and baseline snap to whole pixels, while the advances inside the line
        // stay fractional.
        x = std::round(x);
        const float baseline = std::round(top - font.ascent() * s - static_cast<float>(l) * lineHeight);
        for (uint32_t i = line.first; i < line.end; ++i) {
            const Font::Glyph& g = *glyphs_[i];
            if (i > line.first) x += font.Kerning(*glyphs_[i - 1], g) * s;
            const Color32 color = charColors_[i];
            // A glyph that is blank or fully transparent adds no quad but still moves x below, so
            // its neighbours keep their places.
            if (g.visible && color.a != 0 && g.quad.width != 0 && g.quad.height != 0) {
                const float x0 = x + g.quad.xMin() * s, x1 = x + g.quad.xMax() * s;
                const float y0 = baseline + g.quad.yMin() * s, y1 = baseline + g.quad.yMax() * s;
                // The corners go bottom left, top left, top right, bottom right. Callers divide
                // the vertex count by four, so a glyph must add all of them or none.
                out.push_back({{x0, y0}, {g.uv.xMin(), g.uv.yMin()}, color});
                out.push_back({{x0, y1}, {g.uv.xMin(), g.uv.yMax()}, color});
                out.push_back({{x1, y1}, {g.uv.xMax(), g.uv.yMax()}, color});
                out.push_back({{x1, y0}, {g.uv.xMax(), g.uv.yMin()}, color});
            }
            x += g.advance * s;
        }
    }
    return static_cast<int>(lines_.size());
}

} // namespace engine
