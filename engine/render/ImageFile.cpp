#include "engine/render/ImageFile.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>

namespace engine {

bool ImageFile::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                         std::string& error) {
    if (width < 1 || height < 1 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "no image to write";
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ImageFile::ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
                        std::string& error) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        error = "cannot read " + path + (why ? std::string(": ") + why : std::string());
        return false;
    }
    rgba.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(data);
    return true;
}

} // namespace engine
