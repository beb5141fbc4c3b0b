#pragma once
#include "engine/content/Asset.h"
#include "engine/content/Reflect.h"
#include "engine/math/Color.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// What a sprite asset draws when it has no PNG file.
enum class SpriteShape : uint8_t { None, Solid, RoundedRectangle, Circle, Ring, Icon };

// The simple icons the HUD and menus use, drawn by code.
// clang-format off
enum class SpriteIcon : uint8_t {
    Plus, Cross, Check, ArrowUp, ArrowDown, ArrowLeft, ArrowRight, Play, Pause, Menu, Crosshair, Reload, Gear,
};
// clang-format on

// An RGBA8 picture for UI images: loaded from a PNG under the content directory or drawn by code
// (solid, rounded rectangle, circle, ring, icons), so the game needs no third-party artwork.
// Pixels are straight (not premultiplied) alpha, rows from the top of the picture down, as PNG
// stores them; the renderer flips them for GL.
//
// As a content asset: either `file` (a PNG path relative to the content directory) or a `shape`
// with its size, colour and parameters; OnLoaded builds the pixels.
class Sprite final : public Asset {
public:
    std::string file;
    SpriteShape shape = SpriteShape::None;
    int32_t width = 64;
    int32_t height = 64;
    float radius = 12;   // RoundedRectangle corner radius, pixels
    float thickness = 6; // Ring and icon stroke width, pixels
    Color color = Color::white();
    SpriteIcon icon = SpriteIcon::Plus;
    // Left, bottom, right, top pixels that a Sliced image keeps unstretched.
    std::array<float, 4> border{};

    static constexpr int kMaxSize = 8192;

    // Builds the pixels from the authored fields; false with a message when they are unusable.
    bool OnLoaded(std::string& error) override;
    // Replaces the pixels with the PNG's; on failure the sprite keeps what it had.
    bool LoadPng(const std::string& path, std::string& error);
    bool LoadPngFromMemory(const uint8_t* data, size_t size, std::string& error);
    // Takes w*h*4 bytes; false (and unchanged) for a wrong size.
    bool SetPixels(int w, int h, std::vector<uint8_t> rgba);

    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // y counts from the top row; out-of-range reads give transparent black.
    Color32 GetPixel(int x, int y) const;
    // Changes whenever the pixels do, and differs between sprites: a texture cache key.
    uint64_t revision() const { return revision_; }

    // Drawn sprites for code that builds UI itself. Sizes are clamped to 1..kMaxSize.
    static std::unique_ptr<Sprite> CreateSolid(int w, int h, Color c);
    static std::unique_ptr<Sprite> CreateRoundedRectangle(int w, int h, float radius, Color c);
    static std::unique_ptr<Sprite> CreateCircle(int diameter, Color c);
    static std::unique_ptr<Sprite> CreateRing(int diameter, float thickness, Color c);
    static std::unique_ptr<Sprite> CreateIcon(SpriteIcon icon, int size, Color c, float thickness = 0);

    // Where `file` paths start when no AssetDatabase is alive (its content directory wins);
    // "content" by default.
    static void SetContentRoot(std::string directory);
    static const std::string& contentRoot();

    STRIKE_REFLECT(Sprite, Asset) {
        r.Field("file", &Sprite::file);
        r.Field("shape", &Sprite::shape);
        r.Field("width", &Sprite::width);
        r.Field("height", &Sprite::height);
        r.Field("radius", &Sprite::radius);
        r.Field("thickness", &Sprite::thickness);
        r.Field("color", &Sprite::color);
        r.Field("icon", &Sprite::icon);
        r.Field("border", &Sprite::border);
    }

private:
    void Adopt(int w, int h, std::vector<uint8_t> rgba);

    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t revision_ = 0;
};

} // namespace engine

STRIKE_ENUM(engine::SpriteShape, {"None", 0}, {"Solid", 1}, {"RoundedRectangle", 2}, {"Circle", 3}, {"Ring", 4},
            {"Icon", 5});
STRIKE_ENUM(engine::SpriteIcon, {"Plus", 0}, {"Cross", 1}, {"Check", 2}, {"ArrowUp", 3}, {"ArrowDown", 4},
            {"ArrowLeft", 5}, {"ArrowRight", 6}, {"Play", 7}, {"Pause", 8}, {"Menu", 9}, {"Crosshair", 10},
            {"Reload", 11}, {"Gear", 12});
