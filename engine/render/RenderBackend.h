#pragma once
#include <cstdint>
#include <vector>

namespace engine {

struct RenderFrame;

// Draws prepared frames. The OpenGL backend draws into the current context; the null backend draws
// nothing (headless runs build the same frames).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    virtual void Render(const RenderFrame& frame) = 0;
    // The window as drawn by the last Render, RGBA rows top first; false when nothing is drawn.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
};

// Counts frames and draws nothing.
class NullRenderBackend final : public RenderBackend {
public:
    const char* name() const override { return "null"; }
    void Render(const RenderFrame&) override { ++frames_; }
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    uint64_t frames() const { return frames_; }

private:
    uint64_t frames_ = 0;
};

} // namespace engine
