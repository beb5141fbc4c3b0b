/*
 * Gives textures ids from one process-wide counter and a version that rises on each resize, so GPU
 * caches can spot stale copies; the destructor passes the id to the registered listeners.
 */
#include "engine/render/Texture.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> nextTextureId{1};
struct Listeners {
    std::vector<std::pair<int, Texture::ReleaseListener>> items;
    int next = 1;
};
// Kept for the whole process: shared textures are freed during static destruction.
Listeners& ReleaseListeners() {
    static Listeners* l = new Listeners;
    return *l;
}
} // namespace

Texture::Texture() : id_(nextTextureId.fetch_add(1)) {}
Texture::Texture(int width, int height, Format format) : Texture() { Resize(width, height, format); }

Texture::~Texture() {
    for (auto& [handle, fn] : ReleaseListeners().items) fn(id_);
}

void Texture::Resize(int width, int height, Format format) {
    format_ = format;
    // One side below 1 empties both, so 0 x 5 stores no bytes, while 4 x 2 in RGBA8 stores 32.
    if (width < 1 || height < 1) width = height = 0;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(bytesPerPixel()), 0);
    ++version_;
}

int Texture::AddReleaseListener(ReleaseListener listener) {
    Listeners& l = ReleaseListeners();
    // Handles start at 1, which leaves 0 free for callers to mean not registered.
    l.items.emplace_back(l.next, std::move(listener));
    return l.next++;
}

void Texture::RemoveReleaseListener(int handle) {
    auto& items = ReleaseListeners().items;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].first == handle) {
            items.erase(items.begin() + static_cast<long>(i));
            return;
        }
}

} // namespace engine
