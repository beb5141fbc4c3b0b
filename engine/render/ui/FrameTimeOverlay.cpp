/*
 * Keeps the lengths of the latest frames in a ring and turns them into three lines of text drawn
 * as glyph quads. AddFrame fills the ring and, at intervals, has Refresh store the result of
 * Measure in figures_ and set dirty_. BuildOverlay runs LayOut only when that flag is set or the
 * window height has changed, and otherwise submits the vertices it kept. A hidden overlay still
 * collects frames, so its figures are current once it is shown.
 */
#include "engine/render/ui/FrameTimeOverlay.h"

#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

FrameTimeOverlay::FrameTimeOverlay(Renderer& renderer)
    : renderer_(renderer), times_(kWindow, 0.0f), sorted_(kWindow, 0.0f) {
    // Room for 160 glyphs; longer text only makes the vector grow.
    glyphs_.reserve(4 * 160);
    renderer_.AddOverlay(this);
}

FrameTimeOverlay::~FrameTimeOverlay() { renderer_.RemoveOverlay(this); }

void FrameTimeOverlay::AddFrame(double seconds) {
    // Written as a negation so that NaN fails too. One infinite length would spoil the sum until
    // the ring overwrote it.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    times_[next_] = static_cast<float>(seconds);
    next_ = (next_ + 1) % times_.size();
    // Until the ring is full, the valid lengths are slots 0 to count_ - 1, which Measure relies
    // on.
    count_ = std::min(count_ + 1, times_.size());
    sinceRefresh_ += seconds;
    // The first figures come with the first frame, later ones twice a second.
    if (figures_.frames == 0 || sinceRefresh_ >= kRefreshSeconds) Refresh();
}

FrameTimeOverlay::Figures FrameTimeOverlay::Measure() const {
    Figures f;
    if (count_ == 0) return f;
    double sum = 0;
    for (size_t i = 0; i < count_; ++i) sum += times_[i];
    // The selection below reorders its input, so it works on a copy and the ring keeps its order.
    std::copy(times_.begin(), times_.begin() + static_cast<std::ptrdiff_t>(count_), sorted_.begin());
    // The frame that 1% of the frames are as slow as or slower than (the slowest of fewer than 100).
    const size_t k = count_ - std::max<size_t>(1, count_ / 100);
    // With 600 frames, count_ / 100 is 6 and k is 594, so slots 594 to 599 end up holding the six
    // slowest. Only slot k has to be exact, which costs less than a full sort.
    std::nth_element(sorted_.begin(), sorted_.begin() + static_cast<std::ptrdiff_t>(k),
                     sorted_.begin() + static_cast<std::ptrdiff_t>(count_));
    f.frames = static_cast<int>(count_);
    f.fps = static_cast<float>(static_cast<double>(count_) / sum);
    f.frameMs = static_cast<float>(sum / static_cast<double>(count_) * 1000.0);
    f.slowestMs = sorted_[k] * 1000.0f;
    return f;
}

void FrameTimeOverlay::Refresh() {
    sinceRefresh_ = 0;
    figures_ = Measure();
    dirty_ = true;
}

void FrameTimeOverlay::SetLabels(Labels labels) {
    labels_ = std::move(labels);
    dirty_ = true;
}

void FrameTimeOverlay::LayOut(int height) {
    // Cleared even when there is no font or no figure yet; the next Refresh sets it again and the
    // layout is retried.
    dirty_ = false;
    laidOutHeight_ = height;
    glyphs_.clear();
    backing_ = {};
    Font* font = Font::Default();
    atlas_ = font ? &font->atlas() : nullptr;
    if (!font || figures_.frames == 0) return;

    char lines[3][160];
    std::snprintf(lines[0], sizeof lines[0], "%.0f %s", static_cast<double>(figures_.fps), labels_.fps.c_str());
    std::snprintf(lines[1], sizeof lines[1], "%s %.2f %s", labels_.frame.c_str(), static_cast<double>(figures_.frameMs),
                  labels_.ms.c_str());
    std::snprintf(lines[2], sizeof lines[2], "%s %.2f %s", labels_.slowest.c_str(),
                  static_cast<double>(figures_.slowestMs), labels_.ms.c_str());

    // Readable on a 720-line window and grows with taller ones.
    const float pixelSize = std::max(14.0f, std::round(static_cast<float>(height) / 45.0f));
    // 1080 lines give 24 pixels and 720 give 16, while 600 would give 13 and is raised to 14.
    const float s = pixelSize / font->baseSize();
    const float margin = std::round(pixelSize * 0.5f);
    const float lineHeight = std::round(font->lineHeight() * s);
    const float left = margin * 2, top = static_cast<float>(height) - margin * 2;
    float widest = 0;
    for (int l = 0; l < 3; ++l) {
        float x = left;
        const float baseline = std::round(top - font->ascent() * s - static_cast<float>(l) * lineHeight);
        const std::string_view line = lines[l];
        const Font::Glyph* previous = nullptr;
        for (size_t i = 0; i < line.size();) {
            // NextCodePoint moves i past the bytes it decodes, so the loop has no increment of its
            // own.
            const Font::Glyph& g = font->GetGlyph(Font::NextCodePoint(line, i));
            if (previous) x += font->Kerning(*previous, g) * s;
            previous = &g;
            if (g.visible) {
                const float x0 = x + g.quad.xMin() * s, x1 = x + g.quad.xMax() * s;
                const float y0 = baseline + g.quad.yMin() * s, y1 = baseline + g.quad.yMax() * s;
                glyphs_.push_back({{x0, y0}, {g.uv.xMin(), g.uv.yMin()}, kInk});
                glyphs_.push_back({{x0, y1}, {g.uv.xMin(), g.uv.yMax()}, kInk});
                glyphs_.push_back({{x1, y1}, {g.uv.xMax(), g.uv.yMax()}, kInk});
                glyphs_.push_back({{x1, y0}, {g.uv.xMax(), g.uv.yMin()}, kInk});
            }
            x += g.advance * s;
        }
        widest = std::max(widest, x - left);
    }
    backing_ = Rect::MinMaxRect(left - margin, top - 3 * lineHeight - margin, left + widest + margin, top + margin);
}

void FrameTimeOverlay::BuildOverlay(UiDrawList& list, int, int height) {
    if (!visible_) return;
    // The text hangs from the top left corner, so a change of width alone needs no new layout.
    if (dirty_ || height != laidOutHeight_) LayOut(height);
    if (glyphs_.empty()) return;
    list.AddQuad(backing_, {0, 0, 1, 1}, kBacking);
    list.AddQuads(glyphs_.data(), glyphs_.size() / 4, atlas_, UiShading::Text);
}

} // namespace engine
