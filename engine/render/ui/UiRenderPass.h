#pragma once
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Font;
class Image;
class Sprite;
class Text;
class Texture;

// Draws the UI canvases as the renderer's overlay: images (sprite or flat colour, sliced borders,
// horizontal, vertical and radial fills), texts (distance-field glyphs, rich-text colours,
// alignment, wrapping), with canvas-group opacity, in the canvases' draw order.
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

    Renderer& renderer_;
    std::vector<Canvas*> canvases_;
    std::vector<UiDrawItem> items_;
    std::vector<char32_t> chars_;
    std::vector<Color32> charColors_;
    std::vector<Line> lines_;
    std::unordered_map<const Sprite*, SpriteTexture> sprites_;
    uint64_t frame_ = 0;
};

} // namespace engine
