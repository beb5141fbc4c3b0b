/*
 * Turns PNG bytes and files into RGBA8 pictures and back through stb_image and stb_image_write.
 * Reading the size and decoding share one check of the raw bytes before stb is called, and the
 * file operations wrap the in-memory ones. Results are built in locals and handed over only on
 * success, so a failed call changes nothing but the error text.
 */
#include "engine/image/PngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

namespace engine {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The checks every decode shares, before stb sees the bytes.
bool Plausible(std::span<const uint8_t> png, std::string& error) {
    if (png.empty()) {
        error = "empty image data";
        return false;
    }
    // stb takes the length as an int, so a larger size would not survive the casts below.
    if (png.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "image data too large";
        return false;
    }
    // The length is tested first so that std::equal cannot read past a short buffer. stb_image can
    // recognise other picture formats as well; the signature keeps this to PNG.
    if (png.size() < sizeof kSignature || !std::equal(kSignature, kSignature + sizeof kSignature, png.begin())) {
        error = "not a PNG file";
        return false;
    }
    return true;
}

// stb remembers only its latest failure, so this must be called straight after the call that
// failed.
std::string Unreadable() {
    const char* why = stbi_failure_reason();
    std::string message = "unreadable PNG: ";
    message += why ? why : "unknown reason";
    return message;
}

// stb hands back the pointer given to Encode's write call as context. Appending keeps the bytes in
// order however many pieces they come in.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Lets unique_ptr return stb's buffer on every path, including when the copy into the picture
// throws.
struct StbFree {
    void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

} // namespace

bool PngFile::ReadSize(std::span<const uint8_t> png, int& width, int& height, std::string& error) {
    if (!Plausible(png, error)) return false;
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels)) {
        error = Unreadable();
        return false;
    }
    width = w;
    height = h;
    return true;
}

bool PngFile::Decode(std::span<const uint8_t> png, RgbaImage& out, std::string& error) {
    if (!Plausible(png, error)) return false;
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds; channels receives the
    // file's own count, which is not needed.
    const std::unique_ptr<stbi_uc, StbFree> decoded(
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4));
    if (!decoded) {
        error = Unreadable();
        return false;
    }
    out.width = w;
    out.height = h;
    // Widened before multiplying: 40000 x 20000 x 4 is 3.2 billion, more than an int holds.
    out.rgba.assign(decoded.get(), decoded.get() + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    return true;
}

bool PngFile::Load(const std::string& path, RgbaImage& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // gives an empty vector, which Decode refuses.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (Decode(bytes, out, error)) return true;
    error = path + ": " + error;
    return false;
}

bool PngFile::Encode(const RgbaImage& image, std::vector<uint8_t>& png, std::string& error) {
    // The row length passed to stb is width * 4 as an int, so the width is limited to what keeps
    // that product in range.
    if (!image.valid() || image.width > std::numeric_limits<int>::max() / 4) {
        error = "no image to write";
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!stbi_write_png_to_func(AppendBytes, &bytes, image.width, image.height, 4, image.rgba.data(),
                                image.width * 4)) {
        error = "cannot encode the image";
        return false;
    }
    png = std::move(bytes);
    return true;
}

bool PngFile::Save(const std::string& path, const RgbaImage& image, std::string& error) {
    std::vector<uint8_t> png;
    // Encoding comes before opening, so an invalid picture neither creates a file nor truncates an
    // existing one.
    if (!Encode(image, png, error)) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Buffered bytes may reach the disk only on close, so the stream is tested after it. A failed
    // open ends up in the same test.
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace engine
