#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// An RGBA8 picture: straight (not premultiplied) alpha, rows from the top of the picture down, as
// PNG stores them.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4 bytes

    // Sizes at least 1x1 with exactly the bytes they need.
    bool valid() const {
        return width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    }
};

} // namespace engine
