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

constexpr uint64_t kSpriteKeepFrames = 600; // a sprite texture unused this long is freed

// Next code point of UTF-8 text; malformed bytes read as U+FFFD one byte at a time.
char32_t NextCodePoint(const std::string& s, size_t& i) {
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
    char32_t c = b & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) {
        const auto n = static_cast<unsigned char>(s[i + k]);
        if ((n & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (n & 0x3F);
    }
    i += extra + 1;
    return c;
}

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
    lines_.reserve(64);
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
            if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
                AddImage(list, *image, item);
            } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
                if (Font* font = Font::Find(text->font))
                    AddText(list, *font, *text, item.screenRect, static_cast<float>(text->fontSize) * item.scale.y,
                            item.groupAlpha);
            }
        }
    }
    if (frame_ % kSpriteKeepFrames == 0)
        for (auto it = sprites_.begin(); it != sprites_.end();)
            it = it->second.lastUsed + kSpriteKeepFrames < frame_ ? sprites_.erase(it) : std::next(it);
}

const Texture* UiRenderPass::TextureOf(const Sprite* sprite) {
    if (!sprite || sprite->pixelWidth() < 1 || sprite->pixelHeight() < 1) return nullptr;
    SpriteTexture& entry = sprites_[sprite];
    entry.lastUsed = frame_;
    if (entry.texture && entry.revision == sprite->revision()) return entry.texture.get();
    const int w = sprite->pixelWidth(), h = sprite->pixelHeight();
    if (!entry.texture) entry.texture = std::make_unique<Texture>();
    entry.texture->Resize(w, h, Texture::Format::RGBA8);
    // Sprites come top row first; textures keep GL's bottom-first order.
    const size_t stride = static_cast<size_t>(w) * 4;
    const auto& src = sprite->pixels();
    auto& dst = entry.texture->pixels();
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
            auto at = [&](float degrees, Vector2& p, Vector2& uv) {
                const float a = degrees * Mathf::Deg2Rad;
                const float x = std::cos(a), y = std::sin(a);
                const float m = std::max(std::fabs(x), std::fabs(y));
                p = {c.x + x / m * r.width * 0.5f, c.y + y / m * r.height * 0.5f};
                uv = {0.5f + x / m * 0.5f, 0.5f + y / m * 0.5f};
            };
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
            if (corner == start) corner += 90 * dir;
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
        const Rect f = image.FillFraction();
        list.AddQuad({r.x + f.x * r.width, r.y + f.y * r.height, f.width * r.width, f.height * r.height}, f, color,
                     texture);
        return;
    }

    const Sprite* sprite = image.sprite;
    const bool sliced =
        image.type == Image::Type::Sliced && texture && sprite &&
        (sprite->border[0] > 0 || sprite->border[1] > 0 || sprite->border[2] > 0 || sprite->border[3] > 0);
    if (!sliced) {
        list.AddQuad(r, fullUv, color, texture);
        return;
    }
    // Nine pieces: the border keeps its size on screen, the middle stretches.
    const float sw = static_cast<float>(sprite->pixelWidth()), sh = static_cast<float>(sprite->pixelHeight());
    float left = sprite->border[0] * item.scale.x, bottom = sprite->border[1] * item.scale.y;
    float right = sprite->border[2] * item.scale.x, top = sprite->border[3] * item.scale.y;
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
    const float us[4] = {0, sprite->border[0] / sw, 1 - sprite->border[2] / sw, 1};
    const float vs[4] = {0, sprite->border[1] / sh, 1 - sprite->border[3] / sh, 1};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            list.AddQuad(Rect::MinMaxRect(xs[x], ys[y], xs[x + 1], ys[y + 1]),
                         Rect::MinMaxRect(us[x], vs[y], us[x + 1], vs[y + 1]), color, texture);
}

int UiRenderPass::AddText(UiDrawList& list, Font& font, const Text& text, const Rect& rect, float pixelSize,
                          float alpha) {
    const std::string& display = text.displayText();
    const std::vector<TextRun>& runs = text.runs();
    chars_.clear();
    charColors_.clear();
    for (const TextRun& run : runs) {
        const Color32 color = Faded(run.color, alpha);
        const size_t end = std::min<size_t>(display.size(), static_cast<size_t>(run.begin) + run.length);
        for (size_t i = run.begin; i < end;) {
            chars_.push_back(NextCodePoint(display, i));
            charColors_.push_back(color);
        }
    }
    if (chars_.empty() || pixelSize <= 0 || !std::isfinite(pixelSize)) return 0;

    const float s = pixelSize / font.baseSize();
    auto advance = [&](size_t i, size_t lineStart) {
        float a = font.GetGlyph(chars_[i]).advance * s;
        if (i > lineStart) a += font.Kerning(chars_[i - 1], chars_[i]) * s;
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
    size_t start = 0, lastSpace = SIZE_MAX;
    float width = 0;
    for (size_t i = 0; i < chars_.size(); ++i) {
        const char32_t c = chars_[i];
        if (c == U'\n') {
            lines_.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(i), width});
            start = i + 1;
            width = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        const float a = advance(i, start);
        if (wrap && i > start && width + a > rect.width && c != U' ') {
            if (lastSpace != SIZE_MAX && lastSpace > start) {
                lines_.push_back(
                    {static_cast<uint32_t>(start), static_cast<uint32_t>(lastSpace), measure(start, lastSpace)});
                start = lastSpace + 1;
            } else {
                lines_.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(i), width});
                start = i;
            }
            lastSpace = SIZE_MAX;
            width = measure(start, i);
        }
        if (c == U' ') lastSpace = i;
        width += advance(i, start);
    }
    lines_.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(chars_.size()), width});

    const float spacing = std::max(0.0f, std::isfinite(text.lineSpacing) ? text.lineSpacing : 1.0f);
    const float lineHeight = font.lineHeight() * s * spacing;
    const float blockHeight = static_cast<float>(lines_.size() - 1) * lineHeight + (font.ascent() - font.descent()) * s;
    const int anchor = static_cast<int>(text.alignment);
    const int column = anchor % 3, row = anchor / 3;
    const float top = row == 0   ? rect.yMax()
                      : row == 1 ? rect.center().y + blockHeight * 0.5f
                                 : rect.yMin() + blockHeight;

    const Texture* atlas = &font.atlas();
    for (size_t l = 0; l < lines_.size(); ++l) {
        const Line& line = lines_[l];
        // Trailing spaces do not push a centred or right-aligned line off its place.
        uint32_t visibleEnd = line.end;
        while (visibleEnd > line.first && chars_[visibleEnd - 1] == U' ') --visibleEnd;
        const float w = visibleEnd == line.end ? line.width : measure(line.first, visibleEnd);
        float x = column == 0 ? rect.xMin() : column == 1 ? rect.center().x - w * 0.5f : rect.xMax() - w;
        x = std::round(x);
        const float baseline = std::round(top - font.ascent() * s - static_cast<float>(l) * lineHeight);
        for (uint32_t i = line.first; i < line.end; ++i) {
            const Font::Glyph& g = font.GetGlyph(chars_[i]);
            if (i > line.first) x += font.Kerning(chars_[i - 1], chars_[i]) * s;
            if (g.visible)
                list.AddQuad(Rect::MinMaxRect(x + g.quad.xMin() * s, baseline + g.quad.yMin() * s,
                                              x + g.quad.xMax() * s, baseline + g.quad.yMax() * s),
                             g.uv, charColors_[i], atlas, UiShading::Text);
            x += g.advance * s;
        }
    }
    return static_cast<int>(lines_.size());
}

} // namespace engine
