#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Pixels for the GPU: RGBA (4 bytes a pixel) or a single alpha/distance channel. Rows go bottom
// to top, like GL's. GPU copies key on id() and follow version().
class Texture {
public:
    enum class Format : uint8_t { RGBA8, R8 };

    Texture();
    Texture(int width, int height, Format format);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    int bytesPerPixel() const { return format_ == Format::RGBA8 ? 4 : 1; }
    uint64_t id() const { return id_; }
    uint32_t version() const { return version_; }

    // Zero-filled pixels of the given size (a size below 1 gives an empty texture).
    void Resize(int width, int height, Format format);
    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Call after writing pixels so GPU copies are refreshed.
    void MarkChanged() { ++version_; }

    bool linearFilter = true;

    // Called on the main thread with the id of every texture as it is freed.
    using ReleaseListener = std::function<void(uint64_t id)>;
    static int AddReleaseListener(ReleaseListener listener);
    static void RemoveReleaseListener(int handle);

private:
    uint64_t id_;
    uint32_t version_ = 1;
    int width_ = 0;
    int height_ = 0;
    Format format_ = Format::RGBA8;
    std::vector<uint8_t> pixels_;
};

} // namespace engine
