#pragma once
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Image;
class Sprite;
class Texture;

// Draws the UI canvases as the renderer's overlay: images (sprite or flat colour, sliced borders,
// horizontal, vertical and radial fills), texts (distance-field glyphs, rich-text colours,
// alignment, wrapping), with canvas-group opacity, in the canvases' draw order. A text is laid out
// again only when its string, colours, font, size, rectangle, alignment, wrapping, line spacing or
// opacity change; other frames copy the glyph quads it kept.
class UiRenderPass final : public RenderOverlay {
public:
    // Registers with the renderer; leaves it when destroyed.
    explicit UiRenderPass(Renderer& renderer);
    ~UiRenderPass() override;
    UiRenderPass(const UiRenderPass&) = delete;
    UiRenderPass& operator=(const UiRenderPass&) = delete;

    void BuildOverlay(UiDrawList& list, int width, int height) override;

    // Lays out a text into list, as the pass does for Text widgets (also for tests and tools).
    // Returns the number of lines.
    int AddText(UiDrawList& list, Font& font, const Text& text, const Rect& rect, float pixelSize, float alpha);

    // How many texts keep a layout (those drawn lately).
    size_t cachedTextCount() const { return texts_.size(); }

private:
    struct SpriteTexture {
        std::unique_ptr<Texture> texture;
        uint64_t revision = 0;
        uint64_t lastUsed = 0;
    };
    void AddImage(UiDrawList& list, const Image& image, const UiDrawItem& item);
    const Texture* TextureOf(const Sprite* sprite);

    struct Line {
        uint32_t first, end; // character indices
        float width;
    };
    // A text's glyph quads and what they were laid out from.
    struct TextLayout {
        uint64_t revision = 0; // Text::revision(); 0: never laid out
        const Font* font = nullptr;
        Rect rect;
        float pixelSize = 0, alpha = 0, lineSpacing = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        HorizontalWrapMode wrap = HorizontalWrapMode::Wrap;
        uint64_t lastUsed = 0;
        std::vector<UiVertex> vertices; // four per quad
    };
    // Lays out text into quads (out cleared first); returns the number of lines.
    int LayOut(Font& font, const Text& text, const Rect& rect, float pixelSize, float alpha,
               std::vector<UiVertex>& out);
    void DrawText(UiDrawList& list, Font& font, const Text& text, const UiDrawItem& item);

    Renderer& renderer_;
    std::vector<Canvas*> canvases_;
    std::vector<UiDrawItem> items_;
    std::vector<char32_t> chars_;
    std::vector<Color32> charColors_;
    std::vector<const Font::Glyph*> glyphs_;
    std::vector<Line> lines_;
    std::vector<UiVertex> scratch_;
    std::unordered_map<const Sprite*, SpriteTexture> sprites_;
    std::unordered_map<const Text*, TextLayout> texts_;
    uint64_t frame_ = 0;
};

} // namespace engine
