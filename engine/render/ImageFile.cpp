/*
 * Adapts separate size and RGBA byte arguments to the RgbaImage that PngFile saves and loads,
 * passing its error text through.
 */
#include "engine/render/ImageFile.h"

#include "engine/image/PngFile.h"

#include <cstddef>

namespace engine {

bool ImageFile::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                         std::string& error) {
    // Only the picture's own bytes are written; a larger buffer keeps its tail.
    const size_t bytes = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) * 4 : 0;
    // A 2x3 picture needs 24 bytes. Zero or negative sizes were turned into 0 above and stop here,
    // before the copy below could run past the buffer.
    if (bytes == 0 || rgba.size() < bytes) {
        error = "no image to write";
        return false;
    }
    const RgbaImage image{width, height,
                          std::vector<uint8_t>(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(bytes))};
    return PngFile::Save(path, image, error);
}

bool ImageFile::ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
                        std::string& error) {
    RgbaImage image;
    // Loads into a local image, so a failure leaves the caller's size and pixels as they were.
    if (!PngFile::Load(path, image, error)) return false;
    width = image.width;
    height = image.height;
    rgba = std::move(image.rgba);
    return true;
}

} // namespace engine
