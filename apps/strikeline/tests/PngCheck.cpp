// Checks a screenshot: its size, that it shows a picture (many distinct colours) and that a
// given colour covers enough of it.
//   strikeline_png_check FILE WIDTH HEIGHT MIN_COLOURS RRGGBB MIN_PIXELS
#include "engine/render/ImageFile.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

// The exit status separates a bad call from a bad picture: 2 for a wrong number of arguments, 1
// for a PNG that cannot be read or a check that fails, 0 when the size and both counts hold.
int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s FILE WIDTH HEIGHT MIN_COLOURS RRGGBB MIN_PIXELS\n", argv[0]);
        return 2;
    }
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    if (!engine::ImageFile::ReadPng(argv[1], w, h, rgba, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const int wantW = std::atoi(argv[2]), wantH = std::atoi(argv[3]);
    const size_t minColours = std::strtoul(argv[4], nullptr, 10);
    // Read as hex without a leading #: FF8000 gives red 255, green 128 and blue 0 after the shifts
    // below.
    const unsigned long colour = std::strtoul(argv[5], nullptr, 16);
    const long minPixels = std::atol(argv[6]);
    const int cr = static_cast<int>((colour >> 16) & 255), cg = static_cast<int>((colour >> 8) & 255),
              cb = static_cast<int>(colour & 255);

    std::unordered_set<uint32_t> colours;
    long matching = 0;
    // Written as i + 3 < size because size() - 3 would wrap around for an empty buffer.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const int r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
        // Alpha is left out, so pixels that differ only in alpha count as one colour.
        colours.insert(static_cast<uint32_t>(r << 16 | g << 8 | b));
        // Each channel may be off by 2: a wanted 128 accepts 126 to 130.
        if (std::abs(r - cr) <= 2 && std::abs(g - cg) <= 2 && std::abs(b - cb) <= 2) ++matching;
    }
    std::printf("%s: %dx%d, %zu colours, %ld pixels of #%06lX\n", argv[1], w, h, colours.size(), matching, colour);
    // A failed check does not return at once, so one run reports all that is wrong.
    bool ok = true;
    if (w != wantW || h != wantH) {
        std::fprintf(stderr, "size %dx%d, expected %dx%d\n", w, h, wantW, wantH);
        ok = false;
    }
    if (colours.size() < minColours) {
        std::fprintf(stderr, "only %zu distinct colours (at least %zu expected): blank?\n", colours.size(), minColours);
        ok = false;
    }
    if (matching < minPixels) {
        std::fprintf(stderr, "only %ld pixels of #%06lX (at least %ld expected)\n", matching, colour, minPixels);
        ok = false;
    }
    return ok ? 0 : 1;
}
