#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// PNG files in and out for screenshots and their checks, through the engine's image module.
class ImageFile {
public:
    // rgba: width * height * 4 bytes, rows top first. False with a message when the file cannot be written.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                         std::string& error);
    // Decodes any PNG into RGBA rows top first.
    static bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
                        std::string& error);
};

} // namespace engine
