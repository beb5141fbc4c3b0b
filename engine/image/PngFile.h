#pragma once
#include "engine/image/RgbaImage.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// PNG in and out: the engine's one decoder and encoder of pictures. Every failure says why in a few
// words ("not a PNG file", "unreadable PNG: bad zlib header"); the file operations name the file
// ("cannot open PATH", "PATH: not a PNG file", "cannot write PATH").
class PngFile {
public:
    // Width and height from the header alone, so a picture can be refused before it is decoded.
    static bool ReadSize(std::span<const uint8_t> png, int& width, int& height, std::string& error);
    // Any PNG (grey, palette, 16-bit, with or without alpha) into RGBA8. On failure `out` is unchanged.
    static bool Decode(std::span<const uint8_t> png, RgbaImage& out, std::string& error);
    static bool Load(const std::string& path, RgbaImage& out, std::string& error);

    static bool Encode(const RgbaImage& image, std::vector<uint8_t>& png, std::string& error);
    static bool Save(const std::string& path, const RgbaImage& image, std::string& error);
};

} // namespace engine
