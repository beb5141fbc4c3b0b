/*
 * Fills a sprite with RGBA8 pixels, read from a PNG or drawn as a shape. OnLoaded checks the
 * authored fields and takes one of two paths: a file goes through LoadPng and LoadPngFromMemory, a
 * shape goes to SpritePainter. Both paths, and SetPixels too, end in Adopt, which swaps in the
 * buffer with its size and stamps a new revision. The checks come before Adopt, so a refused load
 * leaves the earlier pixels and revision as they were. The Create functions set the same fields,
 * forced into range, and run OnLoaded themselves.
 */
#include "engine/ui/Sprite.h"

#include "engine/content/AssetDatabase.h"
#include "engine/image/PngFile.h"
#include "engine/ui/SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

namespace engine {

namespace {

// One counter serves all sprites, so no two buffers share a number. The first value handed out is
// 1, which leaves 0 for a sprite that has not received pixels yet.
uint64_t NextRevision() {
    static uint64_t next = 0;
    return ++next;
}

std::string& ContentRoot() {
    static std::string root = "content";
    return root;
}

int ClampSize(int v) { return std::clamp(v, 1, Sprite::kMaxSize); }

bool ValidSize(int v) { return v >= 1 && v <= Sprite::kMaxSize; }

// "64x32"
std::string SizeText(int w, int h) {
    std::string s = std::to_string(w);
    s += 'x';
    s += std::to_string(h);
    return s;
}

} // namespace

void Sprite::SetContentRoot(std::string directory) { ContentRoot() = std::move(directory); }
const std::string& Sprite::contentRoot() { return ContentRoot(); }

void Sprite::Adopt(int w, int h, std::vector<uint8_t> rgba) {
    pixelWidth_ = w;
    pixelHeight_ = h;
    pixels_ = std::move(rgba);
    revision_ = NextRevision();
}

bool Sprite::SetPixels(int w, int h, std::vector<uint8_t> rgba) {
    // The range checks run first so that a negative size never reaches the cast to size_t. A 2x3
    // picture needs exactly 2 * 3 * 4 = 24 bytes.
    if (!ValidSize(w) || !ValidSize(h) || rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
        return false;
    Adopt(w, h, std::move(rgba));
    return true;
}

Color32 Sprite::GetPixel(int x, int y) const {
    // A sprite without pixels is 0x0, so every coordinate stops here and the empty buffer is never
    // indexed.
    if (x < 0 || y < 0 || x >= pixelWidth_ || y >= pixelHeight_) return {0, 0, 0, 0};
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(pixelWidth_) + static_cast<size_t>(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

bool Sprite::LoadPngFromMemory(const uint8_t* data, size_t size, std::string& error) {
    // A null pointer becomes an empty span whatever size says, so the PNG reader is given no bytes
    // to follow.
    const std::span<const uint8_t> png(data, data ? size : 0);
    int w = 0, h = 0;
    if (!PngFile::ReadSize(png, w, h, error)) return false;
    // Refused from the header, before a huge picture is decoded.
    if (!ValidSize(w) || !ValidSize(h)) {
        error = "PNG of ";
        error += SizeText(w, h);
        error += " pixels is outside 1..";
        error += std::to_string(kMaxSize);
        return false;
    }
    RgbaImage decoded;
    if (!PngFile::Decode(png, decoded, error)) return false;
    Adopt(decoded.width, decoded.height, std::move(decoded.rgba));
    return true;
}

bool Sprite::LoadPng(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!LoadPngFromMemory(bytes.data(), bytes.size(), error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool Sprite::OnLoaded(std::string& error) {
    if (!file.empty()) {
        if (shape != SpriteShape::None) {
            error = "a sprite takes either a file or a shape, not both";
            return false;
        }
        const std::filesystem::path p(file);
        // Joining a root with an absolute path drops the root, so absolute paths are refused. The
        // loop compares whole path components: "a/../b.png" is refused, while "a..b.png" passes.
        bool escapes = p.is_absolute();
        for (const auto& part : p) escapes = escapes || part == "..";
        if (escapes) {
            error = "file \"" + file + "\" must be a path inside the content directory";
            return false;
        }
        const content::AssetDatabase* db = content::AssetDatabase::current();
        const std::string& root = db ? db->contentDir() : contentRoot();
        return LoadPng((std::filesystem::path(root) / p).string(), error);
    }
    if (shape == SpriteShape::None) {
        error = "a sprite needs a file or a shape";
        return false;
    }
    if (!ValidSize(width) || !ValidSize(height)) {
        error = "size ";
        error += SizeText(width, height);
        error += " is outside 1..";
        error += std::to_string(kMaxSize);
        return false;
    }
    // NaN compares false with everything, so "< 0" alone would let it through; isfinite catches
    // it. Both fields are checked for every shape, including those that use neither.
    if (!std::isfinite(radius) || radius < 0 || !std::isfinite(thickness) || thickness < 0) {
        error = "radius and thickness must be zero or more";
        return false;
    }
    std::vector<uint8_t> px;
    switch (shape) {
    case SpriteShape::Solid: SpritePainter::Solid(px, width, height, color); break;
    case SpriteShape::RoundedRectangle: SpritePainter::RoundedRectangle(px, width, height, radius, color); break;
    case SpriteShape::Circle: SpritePainter::Circle(px, width, height, color); break;
    case SpriteShape::Ring: SpritePainter::Ring(px, width, height, thickness, color); break;
    case SpriteShape::Icon: SpritePainter::Icon(px, width, height, icon, thickness, color); break;
    case SpriteShape::None: break;
    }
    // The border below is filled in only while all four sides are zero, so an authored border is
    // kept.
    Adopt(width, height, std::move(px));
    // A stretched rounded rectangle keeps its corners when sliced.
    if (shape == SpriteShape::RoundedRectangle && border == std::array<float, 4>{})
        border = {radius, radius, radius, radius};
    return true;
}

// The error can be ignored because the clamped size and the default fields pass every check in
// OnLoaded. CreateSolid(0, 10000, c) gives a 1x8192 sprite.
std::unique_ptr<Sprite> Sprite::CreateSolid(int w, int h, Color c) {
    auto s = std::make_unique<Sprite>();
    s->shape = SpriteShape::Solid;
    s->width = ClampSize(w);
    s->height = ClampSize(h);
    s->color = c;
    std::string ignored;
    s->OnLoaded(ignored);
    return s;
}

std::unique_ptr<Sprite> Sprite::CreateRoundedRectangle(int w, int h, float radius, Color c) {
    auto s = std::make_unique<Sprite>();
    s->shape = SpriteShape::RoundedRectangle;
    s->width = ClampSize(w);
    s->height = ClampSize(h);
    // OnLoaded would refuse a negative or non-finite radius and leave the sprite without pixels,
    // so such values become 0 here.
    s->radius = std::isfinite(radius) ? std::max(radius, 0.0f) : 0.0f;
    s->color = c;
    std::string ignored;
    s->OnLoaded(ignored);
    return s;
}

std::unique_ptr<Sprite> Sprite::CreateCircle(int diameter, Color c) {
    auto s = std::make_unique<Sprite>();
    s->shape = SpriteShape::Circle;
    s->width = s->height = ClampSize(diameter);
    s->color = c;
    std::string ignored;
    s->OnLoaded(ignored);
    return s;
}

std::unique_ptr<Sprite> Sprite::CreateRing(int diameter, float thickness, Color c) {
    auto s = std::make_unique<Sprite>();
    s->shape = SpriteShape::Ring;
    s->width = s->height = ClampSize(diameter);
    s->thickness = std::isfinite(thickness) ? std::max(thickness, 0.0f) : 0.0f;
    s->color = c;
    std::string ignored;
    s->OnLoaded(ignored);
    return s;
}

std::unique_ptr<Sprite> Sprite::CreateIcon(SpriteIcon icon, int size, Color c, float thickness) {
    auto s = std::make_unique<Sprite>();
    s->shape = SpriteShape::Icon;
    s->icon = icon;
    s->width = s->height = ClampSize(size);
    // Negative and non-finite values end up as 0, which the painter takes as a request for its
    // proportional stroke.
    s->thickness = std::isfinite(thickness) ? std::max(thickness, 0.0f) : 0.0f;
    s->color = c;
    std::string ignored;
    s->OnLoaded(ignored);
    return s;
}

} // namespace engine
